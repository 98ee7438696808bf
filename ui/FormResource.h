// A form's resource: a text that describes the form and every component on it, read when the form
// is made. It reads like this:
//
//   object Form1: TForm1
//     Left = 89
//     Caption = 'A caption'
//     Color = clYellow
//     Font.Style = []
//     OnClick = FormClick
//     object Button1: TButton
//       Caption = 'Start'
//       OnClick = Button1Click
//     end
//   end
//
// Values are whole numbers, quoted strings (a quote inside doubled), names (True, False, colour
// names, handler names) and sets in brackets. Nothing here knows the platform.
#ifndef FORMRESOURCE_H
#define FORMRESOURCE_H

#include <string>
#include <vector>

struct TResourceValue {
    enum class Kind { number, text, name, set };
    Kind kind = Kind::name;
    long long number = 0;
    std::string text; // the string, the name, or the set's contents as written
};

struct TResourceObject {
    std::string name;                                               // "Button1"
    std::string classname;                                          // "TButton"
    std::vector<std::pair<std::string, TResourceValue>> properties; // in the order written
    std::vector<TResourceObject> children;

    const TResourceValue *Find(const std::string &property) const;
    // The property as a number, a string, a flag (True or False) or a name; fallback when absent.
    // A property of the wrong kind throws std::runtime_error naming the object and the property.
    int Number(const std::string &property, int fallback) const;
    std::string Text(const std::string &property, const std::string &fallback = {}) const;
    bool Flag(const std::string &property, bool fallback) const;
    std::string Name(const std::string &property, const std::string &fallback = {}) const;
};

// Reads a resource. A text that does not follow the form above throws std::runtime_error with the
// line where reading stopped.
TResourceObject ParseFormResource(const std::string &text);

#endif
