#include "TApplication.h"

#include "Dialogs.h"

#include <QApplication>
#include <QGuiApplication>

TApplication::TApplication(int argc, char *argv[])
    : toolkitargv{argc > 0 ? argv[0] : nullptr, nullptr}
{
    static char fallback[] = "tamlo";
    if (toolkitargv[0] == nullptr)
        toolkitargv[0] = fallback;
    application = std::make_unique<QApplication>(toolkitargc, toolkitargv);
}

TApplication::~TApplication()
{
    delete mainform;
    mainform = nullptr;
}

void TApplication::Initialize(const QString &desktopid)
{
    QGuiApplication::setDesktopFileName(desktopid);
}

void TApplication::Run()
{
    if (mainform == nullptr)
        return;
    mainform->show();
    QApplication::exec();
}

QString TApplication::Title() const { return ui::ApplicationTitle(); }
