#!/usr/bin/env python3
"""The shader minifier's rules on small hand-written sources: float spellings of the same exact
value, what is dropped, where a space must stay, which names change and which keep theirs.
Usage: glsl_minify_test.py PATH/TO/glsl_minify.py (CTest passes it)."""

import importlib.util
import re
import sys
import unittest

minifier = importlib.util.spec_from_file_location("glsl_minify", sys.argv.pop(1))
glsl_minify = importlib.util.module_from_spec(minifier)
minifier.loader.exec_module(glsl_minify)
minify = glsl_minify.minify


class FloatSpelling(unittest.TestCase):
    def test_shortest_spelling_of_the_same_value(self):
        cases = [
            ("0.0", "0."), ("0.00", "0."), ("1.0", "1."), ("0.50", ".5"), ("1920.0", "1920."),
            ("1000.0", "1e3"), ("100.0", "1e2"), ("500.0", "5e2"), ("10.03", "10.03"),
            ("0.0001", "1e-4"), ("0.0000005", "5e-7"), ("0.0035", ".0035"),
            ("0.00999", ".00999"), ("43758.5453", "43758.5453"), ("1e-20", "1e-20"),
            ("2.5E+2", "250."), ("7.", "7."), (".25", ".25"), ("12.0e-1", "1.2"),
            ("0.000", "0."), ("1200.0", "12e2"), ("0.001", ".001"),
        ]
        for written, expected in cases:
            with self.subTest(written=written):
                self.assertEqual(minify(f"float v={written};"), f"float a={expected};")

    def test_integers_stay_as_written(self):
        # No version line means GLSL 1.10, where an integer never becomes a float by itself.
        for written in ["0", "10", "0x1F", "007"]:
            with self.subTest(written=written):
                self.assertEqual(minify(f"int v={written};"), f"int a={written};")

    def test_digits_beyond_double_precision_are_kept(self):
        self.assertEqual(minify("float v=0.1000000000000000000000000000000001;"),
                         "float a=.1000000000000000000000000000000001;")


class Layout(unittest.TestCase):
    def test_comments_and_whitespace_go(self):
        source = "// head\nvoid main ( )\n{\n    /* a\n block */ gl_FragColor = vec4 ( 1.0 ) ;\n}\n"
        self.assertEqual(minify(source), "void main(){gl_FragColor=vec4(1.);}")

    def test_a_space_stays_where_tokens_would_merge(self):
        cases = [
            ("void main(){float v=1.0;v=v- -v;}", "void main(){float a=1.;a=a- -a;}"),
            ("void main(){float v=1.0;v=v+ +v;}", "void main(){float a=1.;a=a+ +a;}"),
            ("float f(){return .5;}", "float a(){return.5;}"),
            ("float f(float v){return v/ *(&v);}", "float b(float a){return a/ *(&a);}"),
            ("const int N=2;", "const int a=2;"),
        ]
        for source, expected in cases:
            with self.subTest(source=source):
                self.assertEqual(minify(source), expected)

    def test_preprocessor_lines_keep_their_own_line(self):
        self.assertEqual(minify("#define K 2.0\nvoid main(){}\n#line 3\n"),
                         "#define K 2.0\nvoid main(){}\n#line 3\n")


class Names(unittest.TestCase):
    def test_the_most_used_declared_name_gets_the_shortest(self):
        source = "float rare(float often){often=often*often;return often;}"
        self.assertEqual(minify(source), "float b(float a){a=a*a;return a;}")

    def test_interface_names_main_and_built_ins_keep_their_spelling(self):
        source = ("uniform sampler2D Field;varying vec2 Coord;uniform int Pass;"
                  "void main(){vec4 colour=texture2D(Field,Coord);gl_FragColor=colour*float(Pass);}")
        self.assertEqual(minify(source), "uniform sampler2D Field;varying vec2 Coord;uniform int "
                         "Pass;void main(){vec4 a=texture2D(Field,Coord);gl_FragColor=a*float(Pass);}")

    def test_members_and_swizzles_keep_their_spelling(self):
        # x is a parameter and a swizzle; the member p0 and the parameter p0 are one spelling.
        source = ("struct Seg{vec2 p0;bool last;};"
                  "float f(Seg s,vec2 p0,float x){return s.p0.x+p0.y+x+float(s.last);}")
        self.assertEqual(minify(source), "struct b{vec2 p0;bool last;};"
                         "float d(b a,vec2 p0,float c){return a.p0.x+p0.y+c+float(a.last);}")

    def test_a_qualified_parameter_is_still_renamed(self):
        self.assertEqual(minify("float f(in float v,out float w){w=v;return v;}"),
                         "float c(in float a,out float b){b=a;return a;}")

    def test_overloads_share_one_new_name(self):
        source = "float rep(float x){return x;}vec3 rep(vec3 x){return x;}"
        self.assertEqual(minify(source), "float b(float a){return a;}vec3 b(vec3 a){return a;}")

    def test_new_names_avoid_kept_names_and_keywords(self):
        # 500 names use up the letters and run past "do", "if" and "in" among two-letter names;
        # neither those nor the kept a and b are handed out.
        source = "uniform float a;uniform float b;void main(){" + "".join(
            f"float v{k}=a*b;" for k in range(500)) + "}"
        declared = re.findall(r"float (\w+)=", minify(source))
        self.assertEqual(len(set(declared)), 500)
        self.assertFalse({"a", "b", "do", "if", "in"} & set(declared))
        self.assertTrue(all(len(name) <= 2 for name in declared))

    def test_a_prelude_keeps_the_names_it_declares(self):
        # The shaders built after the prelude read `screen` by that name; spellings still shrink.
        source = ("// shared\nconst vec2 screen = vec2(1920.0, 1080.0);\n"
                  "float scaled(float x) { return x * 0.5; }\n#line 1\n")
        self.assertEqual(minify(source, prelude=True),
                         "const vec2 screen=vec2(1920.,1080.);float scaled(float x){return x*.5;}"
                         "\n#line 1\n")


if __name__ == "__main__":
    unittest.main()
