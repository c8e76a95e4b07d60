#!/usr/bin/env python3
"""Shrinks a GLSL shader without changing what it compiles to: comments and whitespace go,
float literals take their shortest spelling of exactly the same decimal value, and names the
shader declares itself take the shortest free names, the most used first. The token stream
stays the same but for those spellings. Kept as written: uniforms, varyings and attributes
(found by name), struct members, main, gl_ names, every name the shader does not declare, and
preprocessor lines. A prelude (--prelude) keeps every name: what it declares, the shaders put
after it read by those names. Usage: glsl_minify.py [--prelude] IN OUT (UTF-8 text; OUT has
no line end unless it ends with a preprocessor line)."""

import re
import sys
from decimal import Decimal
from itertools import product
from string import ascii_letters

TYPES = {
    "void", "bool", "int", "float", "vec2", "vec3", "vec4", "bvec2", "bvec3", "bvec4",
    "ivec2", "ivec3", "ivec4", "mat2", "mat3", "mat4", "mat2x2", "mat2x3", "mat2x4", "mat3x2",
    "mat3x3", "mat3x4", "mat4x2", "mat4x3", "mat4x4", "sampler1D", "sampler2D", "sampler3D",
    "samplerCube", "sampler1DShadow", "sampler2DShadow",
}
INTERFACE_QUALIFIERS = {"uniform", "varying", "attribute", "in", "out"}
# Words a new name must never be: keywords and reserved words of the language.
RESERVED = TYPES | INTERFACE_QUALIFIERS | {
    "const", "inout", "break", "continue", "do", "for", "while", "if", "else", "discard",
    "return", "true", "false", "struct", "invariant", "centroid", "flat", "smooth", "lowp",
    "mediump", "highp", "precision", "asm", "class", "union", "enum", "typedef", "template",
    "this", "packed", "goto", "switch", "default", "inline", "noinline", "volatile", "public",
    "static", "extern", "external", "interface", "long", "short", "double", "half", "fixed",
    "unsigned", "input", "output", "sizeof", "cast", "namespace", "using", "case", "uint",
}

TOKEN = re.compile(
    r"""(?P<space>\s+)
      | (?P<comment>//[^\n]*|/\*.*?\*/)
      | (?P<directive>\#[^\n]*)
      | (?P<number>(?:\d+\.\d*|\.\d+)(?:[eE][-+]?\d+)?|\d+[eE][-+]?\d+|0[xX][0-9a-fA-F]+|\d+)
      | (?P<name>[A-Za-z_]\w*)
      | (?P<operator><<=|>>=|\+\+|--|<<|>>|<=|>=|==|!=|&&|\|\||\^\^|[-+*/%&|^]=|[^\s\w])""",
    re.VERBOSE | re.DOTALL,
)


def tokenize(source):
    """(kind, text) pairs without whitespace and comments."""
    tokens, at = [], 0
    while at < len(source):
        match = TOKEN.match(source, at)
        if not match:
            raise ValueError(f"cannot read the shader at offset {at}: {source[at:at + 20]!r}")
        if match.lastgroup not in ("space", "comment"):
            tokens.append((match.lastgroup, match.group()))
        at = match.end()
    return tokens


def shortest_float(text):
    """The shortest float literal of exactly the value `text` spells."""
    if text[0:2].lower() == "0x" or not re.search(r"[.eE]", text):
        return text  # an integer stays as written
    _, digits, exponent = Decimal(text).as_tuple()  # exact, whatever the length
    mantissa = "".join(map(str, digits)).lstrip("0")
    if not mantissa:
        return "0."
    stripped = mantissa.rstrip("0")
    exponent += len(mantissa) - len(stripped)
    mantissa = stripped
    if exponent >= 0:
        plain = mantissa + "0" * exponent + "."
    elif len(mantissa) > -exponent:
        plain = mantissa[:exponent] + "." + mantissa[exponent:]
    else:
        plain = "." + "0" * (-exponent - len(mantissa)) + mantissa
    scientific = f"{mantissa}e{exponent}"
    return plain if len(plain) <= len(scientific) else scientific


def statement_start(tokens, i):
    """The index of the first token of the statement or declaration holding token i."""
    while i > 0 and tokens[i - 1][1] not in (";", "{", "}"):
        i -= 1
    return i


def declared_names(tokens):
    """Names the shader declares that may take new names: not interface names or members."""
    types = set(TYPES)
    renamable, kept = set(), {"main"}
    depth = 0
    struct_depth = None  # brace depth of the struct body being read
    for i, (kind, text) in enumerate(tokens):
        if text == "{":
            depth += 1
        elif text == "}":
            depth -= 1
            if struct_depth is not None and depth < struct_depth:
                struct_depth = None
        if kind != "name" or i == 0:
            continue
        before = tokens[i - 1][1]
        if before == "struct":
            types.add(text)
            renamable.add(text)
            struct_depth = depth + 1
        elif before in types:
            # A qualifier before a parenthesis qualifies a function parameter, not a global.
            qualifiers = {t for _, t in tokens[statement_start(tokens, i):i]}
            interface = depth == 0 and "(" not in qualifiers and qualifiers & INTERFACE_QUALIFIERS
            member = struct_depth is not None and depth >= struct_depth
            (kept if interface or member else renamable).add(text)
    return {name for name in renamable - kept if not name.startswith("gl_")}


def needs_space(before, text):
    """True when `before` and `text` written together would read as other tokens."""
    if before.endswith("\n"):
        return False  # after a preprocessor line
    if before[-1] + text[0] in ("//", "/*"):
        return True  # a comment would start, whatever follows
    return [t for _, t in tokenize(before + text)] != [before, text]


def new_names(taken):
    """Names from a to ZZ, shortest first, skipping reserved words and names in `taken`."""
    for length in range(1, 3):
        for letters in product(ascii_letters, repeat=length):
            name = "".join(letters)
            if name not in RESERVED and name not in taken:
                yield name


def minify(source, prelude=False):
    tokens = tokenize(source)
    renamable = set() if prelude else declared_names(tokens)
    counts = {}
    for i, (kind, text) in enumerate(tokens):
        after_dot = i > 0 and tokens[i - 1][1] == "."
        if kind == "name" and text in renamable and not after_dot:
            counts[text] = counts.get(text, 0) + 1
    # Member selections and swizzles after a dot are a different namespace: they never clash.
    taken = {text for i, (kind, text) in enumerate(tokens)
             if kind == "name" and text not in renamable and not (i and tokens[i - 1][1] == ".")}
    order = sorted(counts, key=lambda name: (-counts[name], name))
    mapping = dict(zip(order, new_names(taken)))

    out = []
    for i, (kind, text) in enumerate(tokens):
        if kind == "number":
            text = shortest_float(text)
        elif kind == "name" and not (i and tokens[i - 1][1] == "."):
            text = mapping.get(text, text)
        if kind == "directive":
            out.append(("\n" if out else "") + text + "\n")
            continue
        if out and needs_space(out[-1], text):
            out.append(" ")
        out.append(text)
    return "".join(out)


def main(argv):
    prelude = argv[1:2] == ["--prelude"]
    paths = argv[2:] if prelude else argv[1:]
    if len(paths) != 2:
        sys.exit("usage: glsl_minify.py [--prelude] IN OUT")
    with open(paths[0], encoding="utf-8") as f:
        source = f.read()
    with open(paths[1], "w", encoding="utf-8", newline="") as f:
        f.write(minify(source, prelude))


if __name__ == "__main__":
    main(sys.argv)
