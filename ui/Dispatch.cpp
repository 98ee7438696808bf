#include "Dispatch.h"

#include "Dialogs.h"

#include <QString>

#include <exception>

namespace ui {

void Dispatch(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const std::exception &error) {
        ShowException(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowException(QStringLiteral("Unknown exception"));
    }
}

}
