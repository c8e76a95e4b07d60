// Each minified shader against its source, read token by token with a reader of its own (not
// the minifier's): the same number and kinds of tokens; operators, keywords and preprocessor
// lines unchanged; numbers of the same value in double and in single precision, integers as
// written; names renamed one to one, and only names the source declares after a type, so
// built-ins, gl_ names, main and uniforms keep theirs; members and swizzles after a dot too.
#include "shader_pairs.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

enum class Kind { Name, Number, Other };

struct Token {
    Kind kind;
    std::string text;
};

bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Comments and whitespace skipped; a preprocessor line is one token.
std::vector<Token> readTokens(const char* s) {
    static const char* const kLongOperators[] = {
        "<<=", ">>=", "++", "--", "<<", ">>", "<=", ">=", "==", "!=", "&&",
        "||",  "^^",  "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^="};
    std::vector<Token> tokens;
    while (*s) {
        const char* start = s;
        if (std::isspace(static_cast<unsigned char>(*s))) {
            ++s;
        } else if (std::strncmp(s, "//", 2) == 0) {
            s += std::strcspn(s, "\n");
        } else if (std::strncmp(s, "/*", 2) == 0) {
            const char* end = std::strstr(s + 2, "*/");
            s = end ? end + 2 : s + std::strlen(s);
        } else if (*s == '#') {
            s += std::strcspn(s, "\n");
            tokens.push_back({Kind::Other, std::string(start, s)});
        } else if (isDigit(*s) || (*s == '.' && isDigit(s[1]))) {
            while (isNameChar(*s) || *s == '.' ||
                   ((*s == '+' || *s == '-') && (s[-1] == 'e' || s[-1] == 'E')))
                ++s;
            tokens.push_back({Kind::Number, std::string(start, s)});
        } else if (isNameChar(*s)) {
            while (isNameChar(*s))
                ++s;
            tokens.push_back({Kind::Name, std::string(start, s)});
        } else {
            std::size_t length = 1;
            for (const char* op : kLongOperators)
                if (std::strncmp(s, op, std::strlen(op)) == 0) {
                    length = std::strlen(op);
                    break;
                }
            s += length;
            tokens.push_back({Kind::Other, std::string(start, s)});
        }
    }
    return tokens;
}

bool isFloatLiteral(const std::string& text) {
    return text.find_first_of(".eE") != std::string::npos && text.rfind("0x", 0) != 0 &&
           text.rfind("0X", 0) != 0;
}

// Names a source declares: those right after a type, the built-in ones or its own structs.
std::set<std::string> declaredNames(const std::vector<Token>& tokens) {
    std::set<std::string> types = {"void",  "bool",  "int",   "float", "vec2",      "vec3",
                                   "vec4",  "ivec2", "ivec3", "ivec4", "bvec2",     "bvec3",
                                   "bvec4", "mat2",  "mat3",  "mat4",  "sampler2D", "samplerCube"};
    std::set<std::string> declared;
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        if (tokens[i].kind != Kind::Name) continue;
        if (tokens[i - 1].text == "struct") types.insert(tokens[i].text);
        if (types.count(tokens[i - 1].text) || tokens[i - 1].text == "struct")
            declared.insert(tokens[i].text);
    }
    return declared;
}

std::set<std::string> uniformNames(const std::vector<Token>& tokens) {
    std::set<std::string> names;
    for (std::size_t i = 0; i + 2 < tokens.size(); ++i)
        if (tokens[i].text == "uniform") names.insert(tokens[i + 2].text);
    return names;
}

// Empty when `minified` is `original` modulo the allowed rewrites; otherwise the first difference.
std::string firstDifference(const char* original, const char* minified) {
    const std::vector<Token> a = readTokens(original), b = readTokens(minified);
    if (a.size() != b.size())
        return std::to_string(a.size()) + " tokens against " + std::to_string(b.size());
    const std::set<std::string> declared = declaredNames(a), uniforms = uniformNames(a);
    std::map<std::string, std::string> forward, backward;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::string& x = a[i].text;
        const std::string& y = b[i].text;
        const std::string where = "token " + std::to_string(i) + " (" + x + " / " + y + "): ";
        if (a[i].kind != b[i].kind) return where + "another kind of token";
        if (a[i].kind == Kind::Other || (i > 0 && a[i - 1].text == ".")) {
            if (x != y) return where + "changed"; // members and swizzles included
        } else if (a[i].kind == Kind::Number) {
            if (isFloatLiteral(x) != isFloatLiteral(y)) return where + "float against integer";
            if (!isFloatLiteral(x) && x != y) return where + "another integer";
            if (std::strtod(x.c_str(), nullptr) != std::strtod(y.c_str(), nullptr) ||
                std::strtof(x.c_str(), nullptr) != std::strtof(y.c_str(), nullptr))
                return where + "another value";
        } else {
            if (forward.emplace(x, y).first->second != y) return where + "one name, two new names";
            if (backward.emplace(y, x).first->second != x) return where + "two names, one new";
            if (x == y) continue;
            if (!declared.count(x)) return where + "renamed, but the source does not declare it";
            if (uniforms.count(x) || x == "main") return where + "renamed, but seen from outside";
        }
    }
    return "";
}

template <typename Role> void expectSameTokens(const gl::ProgramSources<Role>& table) {
    for (const auto& row : table) {
        const char* small = minified::sourceNamed(row.name);
        ASSERT_NE(small, nullptr) << row.name << " has no minified text";
        EXPECT_EQ(firstDifference(row.source, small), "") << row.name;
    }
}

TEST(MinifiedShaders, GiveTheSourcesTokenStreamModuloSpellings) {
    expectSameTokens(fluid::programSources());
    expectSameTokens(scenes::programSources());
}

// The reader itself, on a case whose rewrites are known: a renamed local, spellings of 0.5
// and 1000, a swizzle, a uniform, a comment and a directive; then one change at a time.
TEST(MinifiedShaders, ReaderAcceptsKnownRewritesAndCatchesChanges) {
    const char* source = "#define K 1\nuniform float U; // u\nvoid main(){float value=0.50*U;"
                         "gl_FragColor=vec4(value*1000.0).xxxx;}";
    EXPECT_EQ(firstDifference(source, "#define K 1\nuniform float U;void main(){float a=.5*U;"
                                      "gl_FragColor=vec4(a*1e3).xxxx;}"),
              "");
    const char* const changed[] = {
        "#define K 2\nuniform float U;void main(){float a=.5*U;gl_FragColor=vec4(a*1e3).xxxx;}",
        "#define K 1\nuniform float a;void main(){float a=.5*a;gl_FragColor=vec4(a*1e3).xxxx;}",
        "#define K 1\nuniform float V;void main(){float a=.5*V;gl_FragColor=vec4(a*1e3).xxxx;}",
        "#define K 1\nuniform float U;void main(){float a=.51*U;gl_FragColor=vec4(a*1e3).xxxx;}",
        "#define K 1\nuniform float U;void main(){float a=.5*U;gl_FragColor=vec4(a*1e3).xxxy;}",
        "#define K 1\nuniform float U;void main(){float a=.5*U;gl_FragColor=vec4(a*1000).xxxx;}",
        "#define K 1\nuniform float U;void main(){float a=.5*U;gl_FragColor=vec4(a*1e3).xxxx;};",
        "#define K 1\nuniform float U;void b(){float a=.5*U;gl_FragColor=vec4(a*1e3).xxxx;}",
        "#define K 1\nuniform float U;void main(){float a=.5*U;gl_FragColor=vec3(a*1e3).xxxx;}",
        "#define K 1\nuniform float U;void main(){float a=.5*U;gl_FragColor=vec4(U*1e3).xxxx;}",
    };
    for (const char* minified : changed)
        EXPECT_NE(firstDifference(source, minified), "") << minified;
}

} // namespace
