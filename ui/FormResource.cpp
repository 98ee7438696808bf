/*
 * Turns a form's text into a tree of TResourceObject values by recursive descent, then answers
 * typed questions about the properties in that tree. ParseFormResource drives one Reader: Object
 * reads a header and its property lines, calls itself for a nested object and leaves the
 * right-hand sides to Value; ExpectEnd then accepts nothing but white space. The reader's methods
 * share one position that only moves forward, so the order of their calls is the grammar. A syntax
 * error leaves as std::runtime_error and no partial tree is returned. The typed lookups reach Find
 * through OfKind, which checks the value's kind.
 */
#include "FormResource.h"

#include <cctype>
#include <stdexcept>

namespace {

// Reads the resource text line by line: each line is "object Name: TClass", "end" or
// "Property = value".
class Reader {
public:
    explicit Reader(const std::string &source) : text(source) {}

    // Nested objects become nested calls, so the call depth follows the depth of the text. Returns
    // right after its own "end" and leaves what follows to the caller.
    TResourceObject Object()
    {
        SkipSpace();
        if (!Word("object"))
            Fail("expected \"object\"");
        TResourceObject object;
        object.name = Identifier();
        SkipBlanks();
        if (!Take(':'))
            Fail("expected \":\" after the object's name");
        object.classname = Identifier();
        for (;;) {
            SkipSpace();
            if (AtEnd())
                Fail("expected \"end\"");
            if (Word("end"))
                return object;
            // Only looks, because the nested Object() takes the keyword itself. The test has to
            // stand before Identifier, which would read "object" as a property's name.
            if (Word("object", false)) {
                object.children.push_back(Object());
                continue;
            }
            // A dotted name becomes one flat key: Font.Style is stored, and must be looked up, as
            // "Font.Style".
            std::string property = Identifier();
            while (Take('.'))
                property += "." + Identifier();
            SkipBlanks();
            if (!Take('='))
                Fail("expected \"=\" after " + property);
            object.properties.emplace_back(property, Value());
        }
    }

    void ExpectEnd()
    {
        SkipSpace();
        if (!AtEnd())
            Fail("text after the form's end");
    }

private:
    bool AtEnd() const { return at >= text.size(); }
    // Gives '\0' at the end, which none of the callers looks for, so Take and the scanning loops
    // stop there without reading past the text.
    char Peek() const { return AtEnd() ? '\0' : text[at]; }

    bool Take(char c)
    {
        if (Peek() != c)
            return false;
        ++at;
        return true;
    }

    void SkipBlanks()
    {
        while (Peek() == ' ' || Peek() == '\t')
            ++at;
    }

    void SkipSpace()
    {
        // The cast keeps bytes above 127 from reaching isspace as negative values, for which it is
        // undefined.
        while (!AtEnd() && std::isspace(static_cast<unsigned char>(Peek())))
            ++at;
    }

    static bool IsNameChar(char c)
    {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
    }

    // Takes the keyword when it stands whole at the reading point; with consume false it only looks.
    bool Word(const char *word, bool consume = true)
    {
        const std::string w(word);
        // At "endless" the first three letters match "end", but the "l" after them is a name
        // character, so the keyword is refused. At the very end of the text At gives '\0', and the
        // word counts as whole.
        if (text.compare(at, w.size(), w) != 0 || IsNameChar(At(at + w.size())))
            return false;
        if (consume)
            at += w.size();
        return true;
    }

    char At(size_t i) const { return i < text.size() ? text[i] : '\0'; }

    std::string Identifier()
    {
        SkipBlanks();
        const size_t start = at;
        if (!std::isalpha(static_cast<unsigned char>(Peek())) && Peek() != '_')
            Fail("expected a name");
        while (IsNameChar(Peek()))
            ++at;
        return text.substr(start, at - start);
    }

    TResourceValue Value()
    {
        SkipBlanks();
        TResourceValue value;
        if (Peek() == '\'') {
            value.kind = TResourceValue::Kind::text;
            value.text = Quoted();
        } else if (Peek() == '-' || std::isdigit(static_cast<unsigned char>(Peek()))) {
            value.kind = TResourceValue::Kind::number;
            const bool negative = Take('-');
            if (!std::isdigit(static_cast<unsigned char>(Peek())))
                Fail("expected digits");
            // An int's range: down to -2147483648, up to 2147483647.
            const long long limit = negative ? 0x80000000LL : 0x7fffffffLL;
            long long n = 0;
            while (std::isdigit(static_cast<unsigned char>(Peek()))) {
                n = n * 10 + (text[at++] - '0');
                // Checked after each digit, so n never exceeds 2147483648 before the next step and
                // n * 10 + 9 fits a long long however many digits follow. 2147483648 fails here
                // without a minus sign and passes with one.
                if (n > limit)
                    Fail("number out of range");
            }
            value.number = negative ? -n : n;
        } else if (Take('[')) {
            value.kind = TResourceValue::Kind::set;
            const size_t start = at;
            while (!AtEnd() && Peek() != ']' && Peek() != '\n')
                ++at;
            if (!Take(']'))
                Fail("expected \"]\"");
            // Take has already moved past the bracket, hence the - 1: for [fsBold], at - start is
            // 7 and six characters are kept. For [] the text is empty.
            value.text = text.substr(start, at - 1 - start);
        } else {
            value.kind = TResourceValue::Kind::name;
            value.text = Identifier();
        }
        // The line break itself is left for Object's SkipSpace. Anything else after the value, as
        // in "Left = 89 x", is an error.
        SkipBlanks();
        if (!AtEnd() && Peek() != '\n' && Peek() != '\r')
            Fail("expected the end of the line");
        return value;
    }

    // A string in single quotes, a doubled quote standing for one.
    std::string Quoted()
    {
        std::string s;
        ++at;
        for (;;) {
            if (AtEnd() || Peek() == '\n')
                Fail("unterminated string");
            const char c = text[at++];
            if (c != '\'') {
                s += c;
                continue;
            }
            // In 'it''s' the quote after "it" is followed by another, so one quote is added and
            // reading goes on; the quote after "s" has none behind it and ends the string.
            if (!Take('\''))
                return s;
            s += '\'';
        }
    }

    [[noreturn]] void Fail(const std::string &what) const
    {
        int line = 1;
        for (size_t i = 0; i < at && i < text.size(); ++i)
            line += text[i] == '\n';
        throw std::runtime_error("Form resource, line " + std::to_string(line) + ": " + what);
    }

    // A reference, not a copy: the source has to outlive the Reader, as ParseFormResource's
    // parameter does.
    const std::string &text;
    size_t at = 0;
};

} // namespace

// Names are compared exactly, case included, and the first entry wins when a property is written
// twice. The pointer leads into properties, so it holds only until that vector changes.
const TResourceValue *TResourceObject::Find(const std::string &property) const
{
    for (const auto &entry : properties)
        if (entry.first == property)
            return &entry.second;
    return nullptr;
}

// Null means the property is absent, which lets the callers use their fallback; a value of another
// kind throws instead of passing for absent.
static const TResourceValue *OfKind(const TResourceObject &object, const std::string &property,
                                    TResourceValue::Kind kind)
{
    const TResourceValue *value = object.Find(property);
    if (value != nullptr && value->kind != kind)
        throw std::runtime_error("Form resource: " + object.name + "." + property +
                                 " has a value of the wrong kind");
    return value;
}

int TResourceObject::Number(const std::string &property, int fallback) const
{
    const TResourceValue *value = OfKind(*this, property, TResourceValue::Kind::number);
    // Value keeps every parsed number within an int's range, so the cast loses nothing.
    return value != nullptr ? static_cast<int>(value->number) : fallback;
}

std::string TResourceObject::Text(const std::string &property, const std::string &fallback) const
{
    const TResourceValue *value = OfKind(*this, property, TResourceValue::Kind::text);
    return value != nullptr ? value->text : fallback;
}

bool TResourceObject::Flag(const std::string &property, bool fallback) const
{
    const TResourceValue *value = OfKind(*this, property, TResourceValue::Kind::name);
    if (value == nullptr)
        return fallback;
    // The spelling must match exactly: "true" is read as a name but throws here.
    if (value->text != "True" && value->text != "False")
        throw std::runtime_error("Form resource: " + name + "." + property +
                                 " is neither True nor False");
    return value->text == "True";
}

std::string TResourceObject::Name(const std::string &property, const std::string &fallback) const
{
    const TResourceValue *value = OfKind(*this, property, TResourceValue::Kind::name);
    return value != nullptr ? value->text : fallback;
}

TResourceObject ParseFormResource(const std::string &text)
{
    Reader reader(text);
    TResourceObject form = reader.Object();
    reader.ExpectEnd();
    return form;
}
