#include "Dialogs.h"

#include <cctype>

namespace ui {

std::string TitleFromFileName(const std::string &path)
{
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t stop = name.find('.');
    if (stop != std::string::npos)
        name.resize(stop);
    // The first letter stays as it is; the rest of an ASCII name goes to lower case.
    for (size_t i = 1; i < name.size(); ++i)
        name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    return name;
}

}
