"""GATKIT37 for doors written in Python: the kit's C interface over ctypes.

    from gatkit37 import *

    bind_kit()
    USR.PROGB_S = "MYDOOR"
    INITIALIZE()
    USR.OUT_TEXT_S = "Hello"
    OUT_PUT()
    EXITG()

The blocks are USR and VAR (VAR.DROP_FIELDS holds the drop file's further
texts). A text element reads as a str decoded from code page 437 and takes a
str (encoded to code page 437) or bytes; USR.bytes_of("IN_TEXT_S") reads the
bytes themselves. VAR.DROP_LINES reads as a list of str and takes a list.

Every routine is a function of its name taking its parameters in order. It
gives back what the routine left in them: nothing for a routine without
parameters, the value for one parameter, a tuple for more; a text comes back
as the kind (str or bytes) it went in as. Failures inside the kit go to the
kit's error trap and end the door, as for a C++ door.
"""
import ctypes
import os
import sys

from gatkit37._lists import BUILD_ID, ELEMENTS, ROUTINES

_OK, _TOO_LONG, _NO_ELEMENT, _WRONG_KIND, _OUT_OF_RANGE = range(5)
# Room a routine has beyond its text's own length to give a longer one back.
_ROOM = 65536
_LIBRARY_NAMES = ("libgatkit37.so", "libgatkit37.so.1")


class _Text(ctypes.Structure):
    _fields_ = [("bytes", ctypes.POINTER(ctypes.c_char)), ("length", ctypes.c_size_t), ("size", ctypes.c_size_t)]


_kit = None  # the bound library


def _c_kit():
    if _kit is None:
        raise RuntimeError("the kit is not bound: call gatkit37.bind_kit() first")
    return _kit


# ---- Binding ----

def _fail(message):
    print(f"{os.path.basename(sys.argv[0])}: {message}", file=sys.stderr)
    sys.exit(3)


def _library_in(directory):
    for name in _LIBRARY_NAMES:
        path = os.path.join(directory or ".", name)
        if os.path.isfile(path):
            return path
    return None


def _program_directory():
    return os.path.dirname(os.path.realpath(sys.argv[0]))


def _find_library(beside_program):
    lib = os.environ.get("LIB")
    if lib:
        # LIB may be written the DOS way, with backslashes and a trailing one.
        directory = lib.replace("\\", "/")
        while len(directory) > 1 and directory.endswith("/"):
            directory = directory[:-1]
        found = _library_in(directory)
        if found:
            return found
    if "PATH" in os.environ:
        for directory in os.environ["PATH"].split(":"):
            found = _library_in(directory)
            if found:
                return found
    if beside_program:
        return _library_in(os.path.join(_program_directory(), beside_program))
    return None


_C_PARAMETERS = {
    "int16": (ctypes.POINTER(ctypes.c_int16),),
    "int32": (ctypes.POINTER(ctypes.c_int32),),
    "double": (ctypes.POINTER(ctypes.c_double),),
    "text": (ctypes.POINTER(_Text),),
    "texts": (ctypes.POINTER(_Text), ctypes.c_size_t),
}
_SIZE = ctypes.POINTER(ctypes.c_size_t)
_ACCESSORS = {
    "GKC_ELEMENT": (ctypes.c_char_p,),
    "GKC_GET_NUMBER": (ctypes.c_int, ctypes.POINTER(ctypes.c_double)),
    "GKC_SET_NUMBER": (ctypes.c_int, ctypes.c_double),
    "GKC_GET_TEXT": (ctypes.c_int, ctypes.c_char_p, ctypes.c_size_t, _SIZE),
    "GKC_SET_TEXT": (ctypes.c_int, ctypes.c_char_p, ctypes.c_size_t),
    "GKC_GET_ITEMS": (ctypes.c_int, _SIZE),
    "GKC_SET_ITEMS": (ctypes.c_int, ctypes.c_size_t),
    "GKC_GET_ITEM": (ctypes.c_int, ctypes.c_size_t, ctypes.c_char_p, ctypes.c_size_t, _SIZE),
    "GKC_SET_ITEM": (ctypes.c_int, ctypes.c_size_t, ctypes.c_char_p, ctypes.c_size_t),
    "GKC_SET_COMMAND_LINE": (ctypes.c_char_p, ctypes.c_size_t),
}


def bind_kit(beside_program=None):
    """Finds, checks and binds the kit as a C++ door does: libgatkit37.so (or
    libgatkit37.so.1) in the directory named by LIB, then in each directory
    of PATH, then in `beside_program` (such as "../lib") relative to the
    script's directory, then as the system's loader finds libgatkit37.so.1
    (an installed package). A library missing, of another build or incomplete
    stops the door with one line on standard error and exit status 3.
    Returns the path of the library."""
    global _kit
    where = _find_library(beside_program)
    try:
        # Last, the system's library directories, where a package installs the kit.
        kit = ctypes.CDLL(where or _LIBRARY_NAMES[1], mode=os.RTLD_NOW | os.RTLD_LOCAL)
    except OSError as error:
        if where:
            _fail(f"cannot load {where}: {error}")
        places = "in the directory named by LIB or on PATH"
        if beside_program:
            places += " or in " + os.path.join(_program_directory(), beside_program)
        _fail(f"cannot find libgatkit37.so {places} or among the system's libraries")
    where = where or _LIBRARY_NAMES[1]
    try:
        build = ctypes.string_at(ctypes.addressof(ctypes.c_char.in_dll(kit, "GATKIT37_BUILD"))).decode("ascii")
    except ValueError:
        _fail(f"{where} is not a GATKIT37 library (no build identifier)")
    if build != BUILD_ID:
        _fail(f"{where} is another build of the kit (library {build[:12]}, program {BUILD_ID[:12]}): "
              "rebuild the program against this kit")
    signatures = dict(_ACCESSORS)
    for name, kinds in ROUTINES.items():
        signatures["GKC_" + name] = sum((_C_PARAMETERS[kind] for kind in kinds), ())
    for name, parameters in signatures.items():
        try:
            function = getattr(kit, name)
        except AttributeError:
            _fail(f"{where} has no {name}: it is not a complete GATKIT37 library")
        function.argtypes = parameters
        function.restype = ctypes.c_int
    # The door's command line is what follows the script, not the interpreter's.
    line = " ".join(sys.argv[1:]).encode("cp437", "replace")
    kit.GKC_SET_COMMAND_LINE(line, len(line))
    _kit = kit
    return where


# ---- Texts ----

def _encode(value):
    if isinstance(value, str):
        return value.encode("cp437")
    if isinstance(value, (bytes, bytearray)):
        return bytes(value)
    raise TypeError(f"a text is a str or bytes, not {type(value).__name__}")


def _read_bytes(get):
    """The bytes that get(buffer, size, length) gives, however long they are."""
    length = ctypes.c_size_t()
    buffer = ctypes.create_string_buffer(256)
    status = get(buffer, len(buffer), ctypes.byref(length))
    if status == _TOO_LONG:
        buffer = ctypes.create_string_buffer(length.value)
        status = get(buffer, len(buffer), ctypes.byref(length))
    if status != _OK:
        raise RuntimeError(f"the kit refused the read (status {status})")
    return buffer.raw[: length.value]


# ---- Elements ----

def _element(path):
    try:
        return ELEMENTS[path]
    except KeyError:
        raise AttributeError(f"the kit has no element {path}") from None


def _get(path, as_bytes):
    number, kind = _element(path)
    kit = _c_kit()
    if kind in ("INTEGER", "NUMBER"):
        value = ctypes.c_double()
        kit.GKC_GET_NUMBER(number, ctypes.byref(value))
        return int(value.value) if kind == "INTEGER" else value.value
    if kind == "TEXT":
        text = _read_bytes(lambda buffer, size, length: kit.GKC_GET_TEXT(number, buffer, size, length))
        return text if as_bytes else text.decode("cp437")
    count = ctypes.c_size_t()
    kit.GKC_GET_ITEMS(number, ctypes.byref(count))
    items = [_read_bytes(lambda buffer, size, length: kit.GKC_GET_ITEM(number, index, buffer, size, length))
             for index in range(count.value)]
    return items if as_bytes else [item.decode("cp437") for item in items]


def _set(path, value):
    number, kind = _element(path)
    kit = _c_kit()
    if kind in ("INTEGER", "NUMBER"):
        if isinstance(value, (str, bytes)):
            raise TypeError(f"{path} is a number, not a text")
        if kit.GKC_SET_NUMBER(number, float(value)) == _OUT_OF_RANGE:
            raise ValueError(f"{path} takes whole numbers from -32768 to 32767, not {value!r}")
    elif kind == "TEXT":
        text = _encode(value)
        kit.GKC_SET_TEXT(number, text, len(text))
    else:
        items = [_encode(item) for item in value]
        kit.GKC_SET_ITEMS(number, len(items))
        for index, item in enumerate(items):
            kit.GKC_SET_ITEM(number, index, item, len(item))


# The blocks inside blocks, such as "VAR.DROP_FIELDS".
_INNER_BLOCKS = {path.rsplit(".", 1)[0] for path in ELEMENTS if path.count(".") > 1}


class _Block:
    """One block of elements (or the drop file's texts inside VAR)."""

    def __init__(self, prefix):
        object.__setattr__(self, "_prefix", prefix)

    def __getattr__(self, name):
        path = f"{self._prefix}.{name}"
        if path in _INNER_BLOCKS:
            return _Block(path)
        return _get(path, as_bytes=False)

    def __setattr__(self, name, value):
        _set(f"{self._prefix}.{name}", value)

    def bytes_of(self, name):
        """A text element's (or a text list's) code page 437 bytes, undecoded."""
        return _get(f"{self._prefix}.{name}", as_bytes=True)

    def __dir__(self):
        start = self._prefix + "."
        return sorted({path[len(start):].split(".")[0] for path in ELEMENTS if path.startswith(start)})


USR = _Block("USR")
VAR = _Block("VAR")


# ---- Routines ----

def _whole(value, c_type, bits):
    if isinstance(value, float) and not value.is_integer():
        raise ValueError(f"a whole number is wanted, not {value!r}")
    whole = int(value)
    if not -(1 << (bits - 1)) <= whole < 1 << (bits - 1):
        raise ValueError(f"{whole} does not fit {bits} bits")
    return c_type(whole)


def _text_argument(value):
    text = _encode(value)
    buffer = ctypes.create_string_buffer(text, len(text) + _ROOM)
    return buffer, _Text(ctypes.cast(buffer, ctypes.POINTER(ctypes.c_char)), len(text), len(buffer))


def _text_result(text, like):
    result = ctypes.string_at(text.bytes, text.length)
    return result if isinstance(like, (bytes, bytearray)) else result.decode("cp437")


def _routine(name, kinds):
    def call(*values):
        if len(values) != len(kinds):
            raise TypeError(f"{name} takes {len(kinds)} parameter(s), {len(values)} given")
        arguments, kept = [], []  # kept: what the results are read from
        for kind, value in zip(kinds, values):
            if kind == "int16":
                kept.append(_whole(value, ctypes.c_int16, 16))
            elif kind == "int32":
                kept.append(_whole(value, ctypes.c_int32, 32))
            elif kind == "double":
                kept.append(ctypes.c_double(float(value)))
            elif kind == "text":
                buffer, text = _text_argument(value)
                kept.append((buffer, text))
                arguments.append(ctypes.byref(text))
                continue
            else:
                texts = [_text_argument(item) for item in value]
                array = (_Text * max(len(texts), 1))(*(text for _, text in texts))
                kept.append((texts, array))
                arguments += [array, len(texts)]
                continue
            arguments.append(ctypes.byref(kept[-1]))
        if getattr(_c_kit(), "GKC_" + name)(*arguments) == _TOO_LONG:
            raise RuntimeError(f"{name} gave back a text longer than {_ROOM} bytes beyond its own")
        results = []
        for kind, value, held in zip(kinds, values, kept):
            if kind == "text":
                results.append(_text_result(held[1], value))
            elif kind == "texts":
                results.append([_text_result(text, item) for text, item in zip(held[1], value)])
            else:
                results.append(held.value)
        if not results:
            return None
        return results[0] if len(results) == 1 else tuple(results)

    call.__name__ = call.__qualname__ = name
    call.__doc__ = f"The kit's {name}({', '.join(kinds)})."
    return call


for _name, _kinds in ROUTINES.items():
    globals()[_name] = _routine(_name, _kinds)

__all__ = ["bind_kit", "USR", "VAR", *ROUTINES]
