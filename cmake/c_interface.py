#!/usr/bin/env python3
"""Writes the kit's C interface from the lists the C++ side is built from:
the routine lists (routines/*.def) and the members of the blocks (blocks.h).

  c_interface.py INCLUDE_DIR BUILD_ID HEADER SHIM PYTHON_LISTS C_TEST

HEADER is gatkit37_c.h for C doors, SHIM the library's C functions, PYTHON_LISTS
the routines and elements for the Python module, C_TEST a C program that
reaches every routine and element through the header. A line of blocks.h or
of a routine list that cannot be read stops the build: nothing is left out
silently.
"""
import os
import re
import sys

NUMBER_TYPES = {"int16_t": "INTEGER", "double": "NUMBER"}
BLOCK_TYPES = {"std::string": "TEXT", "std::vector<std::string>": "TEXT_LIST", **NUMBER_TYPES}
BLOCKS = (("VAR", "GatekitVar"), ("USR", "GatekitUsr"))
# Parameter kinds of the routines: C type of a parameter, Python's name of the kind.
PARAMETERS = {
    "int16_t": ("int16_t*", "int16"),
    "int32_t": ("int32_t*", "int32"),
    "double": ("double*", "double"),
    "std::string": ("GKC_TEXT*", "text"),
    "std::vector<std::string>": ("GKC_TEXT* {0}, size_t {0}_count", "texts"),
}


def fail(where, line):
    sys.exit(f"c_interface.py: cannot read {where}: {line.strip()!r}")


def read_structs(path):
    """The members of each struct of blocks.h, in order: {struct: [(type, name)]}."""
    structs, current = {}, None
    member = re.compile(r"^\s*([A-Za-z_:<>0-9]+)\s+([A-Z][A-Z0-9_]*);$")
    for line in open(path, encoding="ascii"):
        code = line.split("//", 1)[0].strip()
        if current is None:
            start = re.match(r"^struct (\w+) \{$", code)
            if start:
                current = structs.setdefault(start.group(1), [])
            continue
        if code == "};":
            current = None
        elif code:
            found = member.match(code)
            if not found:
                fail("blocks.h", line)
            current.append((found.group(1), found.group(2)))
    return structs


def read_elements(path):
    """Every element: (path such as "VAR.DROP_FIELDS.SECURITY_S", C++ member path, kind)."""
    structs = read_structs(path)
    elements = []

    def walk(struct, prefix, cpp):
        for type_name, name in structs[struct]:
            if type_name in structs:
                walk(type_name, f"{prefix}.{name}", f"{cpp}.{name}")
            elif type_name in BLOCK_TYPES:
                elements.append((f"{prefix}.{name}", f"{cpp}.{name}", BLOCK_TYPES[type_name]))
            else:
                fail("blocks.h", f"{type_name} {name}")

    for block, struct in BLOCKS:
        walk(struct, block, f"GATEKIT_{block}")
    return elements


def read_routines(include_dir):
    """Every routine in the order of all.def: [(name, [(type, parameter)])]."""
    routines_dir = os.path.join(include_dir, "gatkit37", "routines")
    routines = []
    for line in open(os.path.join(routines_dir, "all.def"), encoding="ascii"):
        listed = re.match(r'^#include "gatkit37/routines/(\w+\.def)"$', line.strip())
        if not listed:
            continue
        for entry in open(os.path.join(routines_dir, listed.group(1)), encoding="ascii"):
            if not entry.startswith("GK_ROUTINE("):
                continue
            found = re.match(r"^GK_ROUTINE\((\w+), void, \((.*)\)\)$", entry.strip())
            if not found:
                fail(listed.group(1), entry)
            parameters = []
            for parameter in filter(None, (p.strip() for p in found.group(2).split(","))):
                typed = re.match(r"^([\w:<>]+)\s*&\s*(\w+)$", parameter)
                if not typed or typed.group(1) not in PARAMETERS:
                    fail(listed.group(1), entry)
                parameters.append((typed.group(1), typed.group(2)))
            routines.append((found.group(1), parameters))
    return routines


def c_name(element):
    return "GK_" + element.replace(".", "_")


def c_parameters(parameters):
    if not parameters:
        return "void"
    return ", ".join(PARAMETERS[t][0].format(n) if "{0}" in PARAMETERS[t][0] else f"{PARAMETERS[t][0]} {n}"
                     for t, n in parameters)


ACCESSORS = [
    ("int", "GKC_ELEMENT", "const char* name"),
    ("int", "GKC_ELEMENT_KIND", "int element"),
    ("int", "GKC_GET_NUMBER", "int element, double* value"),
    ("int", "GKC_SET_NUMBER", "int element, double value"),
    ("int", "GKC_GET_TEXT", "int element, char* buffer, size_t size, size_t* length"),
    ("int", "GKC_SET_TEXT", "int element, const char* bytes, size_t length"),
    ("int", "GKC_GET_ITEMS", "int element, size_t* count"),
    ("int", "GKC_SET_ITEMS", "int element, size_t count"),
    ("int", "GKC_GET_ITEM", "int element, size_t index, char* buffer, size_t size, size_t* length"),
    ("int", "GKC_SET_ITEM", "int element, size_t index, const char* bytes, size_t length"),
    ("int", "GKC_SET_COMMAND_LINE", "const char* bytes, size_t length"),
]


def header(elements, routines):
    out = ["""/* GATKIT37 for doors written in C (C99), generated by the build from the
   kit's routine lists and blocks. Include this header first.

   Every routine is a C function of the same name: OUT_PUT(), QUPPER(&text).
   Number parameters are pointers to the door's variables; a text parameter is
   a GKC_TEXT, whose bytes the routine reads (length of them) and replaces
   (up to size). A routine returns GKC_OK, or GKC_TOO_LONG when a text it gave
   back did not fit: that text's bytes are left as they were and its length
   is the length it needs. Failures inside the kit go to the kit's error trap,
   as for a C++ door.

   Every element has a constant, GK_ and its name with underscores for the
   dots (GK_USR_OUT_TEXT_S, GK_VAR_DROP_FIELDS_SECURITY_S), and is also found
   by its name with GKC_ELEMENT("USR.OUT_TEXT_S"). Numbers are read and set as
   doubles (an integer element takes whole numbers from -32768 to 32767 only),
   texts as code page 437 bytes with a length; GKC_GET_TEXT reports
   GKC_TOO_LONG with the length needed, and writes nothing, when the text does
   not fit the buffer. The text list GK_VAR_DROP_LINES has items.

   GKC_SET_COMMAND_LINE gives INITIALIZE the door's command line when the
   process's own is not it (a door run by an interpreter, after its script).

   A door binds the kit when it starts, with gatkit37_bind_kit(): by default
   it links nothing and looks for the library as a C++ door does; a door
   compiled with GATKIT37_LINKED defined and linked with -lgatkit37 checks only
   the build identifier. */
#ifndef GATKIT37_C_H
#define GATKIT37_C_H

#ifndef _POSIX_C_SOURCE
#define _POSIX_C_SOURCE 200809L
#endif
#include <stddef.h>
#include <stdint.h>

#include "gatkit37/build_id.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
    char* bytes;
    size_t length; /* bytes of the text */
    size_t size;   /* room for bytes */
} GKC_TEXT;

/* What a C function of the kit returns. */
enum { GKC_OK = 0, GKC_TOO_LONG = 1, GKC_NO_ELEMENT = 2, GKC_WRONG_KIND = 3, GKC_OUT_OF_RANGE = 4 };

/* Kinds of elements. */
enum { GKC_INTEGER = 1, GKC_NUMBER = 2, GKC_TEXT_ELEMENT = 3, GKC_TEXT_LIST = 4 };

/* The elements, in the order of the blocks. */
enum {"""]
    for number, (name, _, kind) in enumerate(elements):
        out.append(f"    {c_name(name)} = {number},")
    out.append(f"    GKC_ELEMENTS = {len(elements)}\n}};\n")
    out.append("""#if defined(GATKIT37_LINKED)
#define GKC_ENTRY(result, name, parameters) result name parameters;
#else
#define GKC_ENTRY(result, name, parameters) __attribute__((weak)) result(*name) parameters;
#endif
extern const char GATKIT37_BUILD[];
""")
    for result, name, parameters in ACCESSORS:
        out.append(f"GKC_ENTRY({result}, {name}, ({parameters}))")
    for name, parameters in routines:
        out.append(f"GKC_ENTRY(int, GKC_{name}, ({c_parameters(parameters)}))")
    out.append("#undef GKC_ENTRY\n")
    out.append("/* The routines by their own names (a C++ door has them from gatkit37.h). */")
    out.append("#ifndef __cplusplus")
    for name, _ in routines:
        out.append(f"#define {name} GKC_{name}")
    out.append("#endif\n")
    out.append("/* Sets a text element from a string ending in a zero byte. */")
    out.append("#define GKC_SET_STRING(element, string) GKC_SET_TEXT((element), (string), strlen(string))\n")
    out.append("""#if defined(GATKIT37_LINKED)

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Checks that the library linked is the build this door was compiled with;
   stops the door with exit status 3 otherwise. */
static inline const char* gatkit37_bind_kit(const char* beside_program) {
    (void)beside_program;
    if (strcmp(GATKIT37_BUILD, GATKIT37_BUILD_ID) != 0) {
        fprintf(stderr, "the linked libgatkit37 is another build of the kit (library %.12s, program %.12s): "
                "rebuild the program against this kit\\n", GATKIT37_BUILD, GATKIT37_BUILD_ID);
        exit(3);
    }
    return "libgatkit37";
}

#else

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

/* Binding at run time: the library is looked for, as libgatkit37.so or
   libgatkit37.so.1, in the directory named by LIB, then in each directory of
   PATH, then in `beside_program` (such as "../lib") relative to the program's
   own directory when it is not NULL, then as the system's loader finds
   libgatkit37.so.1 (an installed package); the first one found is used. Its build
   identifier must equal this header's and every name must be there. Otherwise
   the door stops with one line on standard error and exit status 3, before it
   has written anything anywhere else. Returns the path of the library. */

static char gatkit37_path_[4096];

static inline void gatkit37_fail_(const char* message, const char* more) {
    char program[4096];
    ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    program[length > 0 ? length : 0] = '\\0';
    fprintf(stderr, "%s: %s%s\\n", strrchr(program, '/') ? strrchr(program, '/') + 1 : program, message, more);
    exit(3);
}

/* Whether the library stands in the directory (`length` bytes of `dir`);
   its path is then in gatkit37_path_. */
static inline int gatkit37_in_(const char* dir, size_t length) {
    static const char* const names[] = {"libgatkit37.so", "libgatkit37.so.1"};
    size_t n;
    for (n = 0; n < 2; ++n) {
        struct stat st;
        if (length == 0) snprintf(gatkit37_path_, sizeof gatkit37_path_, "./%s", names[n]);
        else snprintf(gatkit37_path_, sizeof gatkit37_path_, "%.*s/%s", (int)length, dir, names[n]);
        if (stat(gatkit37_path_, &st) == 0 && S_ISREG(st.st_mode)) return 1;
    }
    return 0;
}

static inline int gatkit37_find_(const char* beside_program, char* program_dir, size_t size) {
    const char* lib = getenv("LIB");
    const char* path = getenv("PATH");
    ssize_t length;
    if (lib && *lib) {
        /* LIB may be written the DOS way, with backslashes and a trailing one. */
        char dir[4096];
        size_t n = strlen(lib) < sizeof dir - 1 ? strlen(lib) : sizeof dir - 1, i;
        for (i = 0; i < n; ++i) dir[i] = lib[i] == '\\\\' ? '/' : lib[i];
        while (n > 1 && dir[n - 1] == '/') --n;
        if (gatkit37_in_(dir, n)) return 1;
    }
    while (path) {
        const char* end = strchr(path, ':');
        size_t n = end ? (size_t)(end - path) : strlen(path);
        if (gatkit37_in_(path, n)) return 1;
        path = end ? end + 1 : NULL;
    }
    length = readlink("/proc/self/exe", program_dir, size - 1);
    program_dir[length > 0 ? length : 0] = '\\0';
    if (strrchr(program_dir, '/')) *strrchr(program_dir, '/') = '\\0';
    if (beside_program) {
        size_t used = strlen(program_dir);
        snprintf(program_dir + used, size - used, "/%s", beside_program);
        return gatkit37_in_(program_dir, strlen(program_dir));
    }
    return 0;
}

static inline void* gatkit37_symbol_(void* handle, const char* name) {
    void* address = dlsym(handle, name);
    if (!address) {
        char message[4200];
        snprintf(message, sizeof message, "%s has no %s: it is not a complete GATKIT37 library", gatkit37_path_, name);
        gatkit37_fail_(message, "");
    }
    return address;
}

static inline const char* gatkit37_bind_kit(const char* beside_program) {
    char program_dir[4096], message[8400];
    void* handle;
    const char* build;
    if (gatkit37_find_(beside_program, program_dir, sizeof program_dir)) {
        handle = dlopen(gatkit37_path_, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            snprintf(message, sizeof message, "cannot load %s: %s", gatkit37_path_, dlerror());
            gatkit37_fail_(message, "");
        }
    } else {
        /* Last, the system's library directories, where a package installs the kit. */
        snprintf(gatkit37_path_, sizeof gatkit37_path_, "libgatkit37.so.1");
        handle = dlopen(gatkit37_path_, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            snprintf(message, sizeof message,
                     "cannot find libgatkit37.so in the directory named by LIB or on PATH%s%s or among the system's "
                     "libraries", beside_program ? " or in " : "", beside_program ? program_dir : "");
            gatkit37_fail_(message, "");
        }
    }
    build = (const char*)dlsym(handle, "GATKIT37_BUILD");
    if (!build) gatkit37_fail_(gatkit37_path_, " is not a GATKIT37 library (no build identifier)");
    if (strcmp(build, GATKIT37_BUILD_ID) != 0) {
        snprintf(message, sizeof message,
                 "%s is another build of the kit (library %.12s, program %.12s): rebuild the program against this kit",
                 gatkit37_path_, build, GATKIT37_BUILD_ID);
        gatkit37_fail_(message, "");
    }
#define GKC_BIND(name) *(void**)(&name) = gatkit37_symbol_(handle, #name);""")
    for _, name, _ in ACCESSORS:
        out.append(f"    GKC_BIND({name})")
    for name, _ in routines:
        out.append(f"    GKC_BIND(GKC_{name})")
    out.append("""#undef GKC_BIND
    return gatkit37_path_;
}

#endif

#ifdef __cplusplus
}
#endif

#endif""")
    return "\n".join(out) + "\n"


def shim(elements, routines):
    out = ["""// Generated by the build from the kit's routine lists and blocks.h: the
// C functions of the kit, each calling the routine of its name, and where
// each element of the blocks is.
#include "capi/c_interface.h"

namespace gk::capi {

const char kElementNames[] ="""]
    for name, _, _ in elements:
        out.append(f'    "{name}\\0"')
    out.append(";\n")
    out.append("const unsigned char kElementKinds[] = {")
    out.append("    " + ", ".join(f"GKC_{kind if kind != 'TEXT' else 'TEXT_ELEMENT'}" for _, _, kind in elements))
    out.append("};")
    out.append(f"const int kElementCount = {len(elements)};\n")
    out.append("void* element_address(int element) {\n    switch (element) {")
    for number, (_, cpp, _) in enumerate(elements):
        out.append(f"        case {number}: return &{cpp};")
    out.append("        default: return nullptr;\n    }\n}\n\n}  // namespace gk::capi\n")
    for name, parameters in routines:
        out.append(f'extern "C" __attribute__((visibility("default"))) int GKC_{name}({c_parameters(parameters)}) {{')
        texts = [(t, n) for t, n in parameters if t.startswith("std::")]
        if not texts:
            out.append(f"    {name}({', '.join('*' + n for _, n in parameters)});")
            out.append("    return GKC_OK;\n}\n")
            continue
        for t, n in texts:
            if t == "std::string":
                out.append(f"    std::string {n}_text = gk::capi::text_in({n});")
            else:
                out.append(f"    std::vector<std::string> {n}_texts = gk::capi::texts_in({n}, {n}_count);")
        arguments = []
        for t, n in parameters:
            arguments.append({"std::string": f"{n}_text", "std::vector<std::string>": f"{n}_texts"}.get(t, "*" + n))
        out.append(f"    {name}({', '.join(arguments)});")
        results = []
        for t, n in texts:
            if t == "std::string":
                results.append(f"gk::capi::text_out({n}, {n}_text)")
            else:
                results.append(f"gk::capi::texts_out({n}, {n}_count, {n}_texts)")
        out.append(f"    return {' | '.join(results)};\n}}\n")
    return "\n".join(out)


def python_lists(build_id, elements, routines):
    out = ['"""Generated by the build from the kit\'s routine lists and blocks.h."""',
           f'BUILD_ID = "{build_id}"', "",
           "# Element name: (number, kind).", "ELEMENTS = {"]
    for number, (name, _, kind) in enumerate(elements):
        out.append(f'    "{name}": ({number}, "{kind}"),')
    out.append("}\n")
    out.append("# Routine name: kinds of its parameters.")
    out.append("ROUTINES = {")
    for name, parameters in routines:
        kinds = "".join(f'"{PARAMETERS[t][1]}", ' for t, _ in parameters)
        out.append(f'    "{name}": ({kinds}),')
    out.append("}")
    return "\n".join(out) + "\n"


def c_test(elements, routines):
    out = ["""/* Generated by the build: reaches every routine and element of the kit
   through gatkit37_c.h, bound at run time. Prints what fails; exit status 1
   then. */
#include <gatkit37/gatkit37_c.h>

static int failures = 0;

static void check(int ok, const char* what, const char* name) {
    if (!ok) {
        printf("FAILED: %s %s\\n", what, name);
        ++failures;
    }
}

/* The distinct value element `n` is given. */
static double number_of(int n) { return (n % 2 ? -1 : 1) * (100 + n); }

static size_t text_of(int n, char* text) {
    /* Code page 437 bytes above 127 and a zero byte inside the text. */
    return (size_t)sprintf(text, "%c%c%d", 0xCD, 0, n);
}

static void check_element(int n, const char* name) {
    char text[64], back[64] = "unchanged", small[2] = "?";
    size_t length = 0, count = 0;
    double number = 0;
    int kind = GKC_ELEMENT_KIND(n);
    size_t text_length = text_of(n, text);
    check(GKC_ELEMENT(name) == n, "found by name:", name);
    if (kind == GKC_INTEGER || kind == GKC_NUMBER) {
        check(GKC_GET_NUMBER(n, &number) == GKC_OK && number == number_of(n), "number read back:", name);
        check(GKC_GET_TEXT(n, back, sizeof back, &length) == GKC_WRONG_KIND, "number read as a text:", name);
    } else if (kind == GKC_TEXT_ELEMENT) {
        check(GKC_GET_TEXT(n, back, sizeof back, &length) == GKC_OK && length == text_length &&
                  memcmp(back, text, length) == 0, "text read back:", name);
        length = 0;
        check(GKC_GET_TEXT(n, small, sizeof small, &length) == GKC_TOO_LONG && length == text_length &&
                  small[0] == '?', "too long a text reported, nothing written:", name);
        check(GKC_GET_TEXT(n, NULL, 0, &length) == GKC_TOO_LONG && length == text_length,
              "length asked with no buffer:", name);
        check(GKC_SET_NUMBER(n, 1) == GKC_WRONG_KIND, "text set as a number:", name);
    } else {
        check(kind == GKC_TEXT_LIST, "kind known:", name);
        check(GKC_GET_ITEMS(n, &count) == GKC_OK && count == 3, "items counted:", name);
        check(GKC_GET_ITEM(n, 2, back, sizeof back, &length) == GKC_OK && length == text_length &&
                  memcmp(back, text, length) == 0, "item read back:", name);
        check(GKC_GET_ITEM(n, 2, small, sizeof small, &length) == GKC_TOO_LONG && length == text_length &&
                  small[0] == '?', "too long an item reported, nothing written:", name);
        check(GKC_GET_ITEM(n, 3, back, sizeof back, &length) == GKC_OUT_OF_RANGE, "item past the end refused:", name);
    }
}

static void set_element(int n) {
    char text[64];
    size_t text_length = text_of(n, text);
    int kind = GKC_ELEMENT_KIND(n);
    if (kind == GKC_INTEGER || kind == GKC_NUMBER) GKC_SET_NUMBER(n, number_of(n));
    else if (kind == GKC_TEXT_ELEMENT) GKC_SET_TEXT(n, text, text_length);
    else if (GKC_SET_ITEMS(n, 3) == GKC_OK) GKC_SET_ITEM(n, 2, text, text_length);
}

int main(void) {
    int n;
    gatkit37_bind_kit(NULL);
    /* Every element is given its own value before any is read back, so that
       two names reaching one element show. */
    for (n = 0; n < GKC_ELEMENTS; ++n) set_element(n);"""]
    for number, (name, _, _) in enumerate(elements):
        out.append(f'    check_element({c_name(name)}, "{name}");')
    for name, _ in routines:
        out.append(f'    check(GKC_{name} != NULL, "routine bound:", "{name}");')
    out.append("""    {
        size_t length = 1;
        GKC_SET_TEXT(GK_USR_OUT_TEXT_S, "", 0);
        check(GKC_GET_TEXT(GK_USR_OUT_TEXT_S, NULL, 0, &length) == GKC_OK && length == 0, "empty text, no buffer:",
              "USR.OUT_TEXT_S");
    }
    check(GKC_ELEMENT("USR.NO_SUCH_S") == -1, "unknown name:", "USR.NO_SUCH_S");
    check(GKC_SET_NUMBER(GK_USR_ANSI, 32768) == GKC_OUT_OF_RANGE, "integer out of range:", "USR.ANSI");
    check(GKC_SET_NUMBER(GK_USR_ANSI, 1.5) == GKC_OUT_OF_RANGE, "fraction for an integer:", "USR.ANSI");
    check(GKC_SET_NUMBER(GKC_ELEMENTS, 1) == GKC_NO_ELEMENT, "element past the last:", "");
    if (!failures) printf("every routine and element reached\\n");
    return failures ? 1 : 0;
}""")
    return "\n".join(out) + "\n"


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if os.path.exists(path) and open(path, encoding="ascii").read() == text:
        return  # unchanged: nothing built from it again
    with open(path, "w", encoding="ascii") as out:
        out.write(text)


def main():
    include_dir, build_id, header_path, shim_path, python_path, test_path = sys.argv[1:]
    elements = read_elements(os.path.join(include_dir, "gatkit37", "blocks.h"))
    routines = read_routines(include_dir)
    write(header_path, header(elements, routines))
    write(shim_path, shim(elements, routines))
    write(python_path, python_lists(build_id, elements, routines))
    write(test_path, c_test(elements, routines))


main()
