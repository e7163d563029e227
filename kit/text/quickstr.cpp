// QUICKSTR: sorts texts 1 to count so that the number each begins with does
// not increase. An iterative quicksort with its own stack of parts still to
// sort; the sort is not stable. Each text's number is read once and moves
// with its text. A count beyond the texts given raises 9 before anything
// moves.
#include <vector>

#include "base/error.h"
#include "base/state.h"
#include "base/numtext.h"

namespace {

constexpr int32_t kSite = 61260;

struct Part {
    int low, high;
};

void sort_descending(std::vector<std::string>& texts, int count) {
    std::vector<double> values(static_cast<std::size_t>(count) + 1);
    for (int at = 1; at <= count; ++at) values[static_cast<std::size_t>(at)] = gk::text_value(texts[static_cast<std::size_t>(at)]);
    auto value = [&](int at) { return values[static_cast<std::size_t>(at)]; };
    std::vector<Part> stack;
    stack.reserve(static_cast<std::size_t>(count) + 1);
    stack.push_back({1, count});
    while (!stack.empty()) {
        auto [low, high] = stack.back();
        stack.pop_back();
        while (high > low) {
            int i = low, j = high;
            const double pivot = value((low + high) / 2);
            while (j >= i) {
                while (value(i) > pivot) ++i;
                while (value(j) < pivot) --j;
                if (j >= i) {
                    std::swap(texts[static_cast<std::size_t>(i)], texts[static_cast<std::size_t>(j)]);
                    std::swap(values[static_cast<std::size_t>(i)], values[static_cast<std::size_t>(j)]);
                    ++i;
                    --j;
                }
            }
            if (i <= high) stack.push_back({i, high});
            high = j;
        }
    }
}

}  // namespace

extern "C" void QUICKSTR(std::vector<std::string>& texts, int16_t& count) {
    if (count < 2) return;
    gk::at_site(kSite, [&] {
        if (static_cast<std::size_t>(count) >= texts.size()) gk::raise_error(9);
        sort_descending(texts, count);
    });
}
