#include "Dialogs.h"

#include "Driver.h"

namespace ui {

std::string TitleFromFileName(const std::string &path)
{
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t stop = name.find('.');
    if (stop != std::string::npos)
        name.resize(stop);
    // The first letter stays as it is; the rest goes to lower case, A to Z only: the bytes of
    // other letters (UTF-8) stay as they are, whatever the C library's locale.
    for (size_t i = 1; i < name.size(); ++i)
        if (name[i] >= 'A' && name[i] <= 'Z')
            name[i] = static_cast<char>(name[i] - 'A' + 'a');
    return name;
}

}

namespace ui {

std::string ApplicationTitle() { return TitleFromFileName(driver::ProgramFile()); }

}
