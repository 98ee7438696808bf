/*
 * Builds Qt message boxes whose exec blocks in a nested event loop until they close, and titles
 * the exception box from the executable's name.
 */
#include "Dialogs.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace ui {

QString TitleFromFileName(const QString &path)
{
    QString name = QFileInfo(path).fileName();
    // TAMLO.V2.EXE gives Tamlo; a name that starts with the stop, such as .tamlo, gives an empty
    // title.
    const qsizetype stop = name.indexOf(QLatin1Char('.'));
    if (stop >= 0)
        name.truncate(stop);
    // The first letter stays as it is.
    return name.left(1) + name.mid(1).toLower();
}

QString ApplicationTitle()
{
    // Qt can tell the program's path only while the application object exists.
    if (QCoreApplication::instance() == nullptr)
        return QString();
    return TitleFromFileName(QCoreApplication::applicationFilePath());
}

void MessageBox(QWidget *owner, const QString &text, const QString &caption)
{
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok | QMessageBox::Cancel,
                    owner);
    box.setDefaultButton(QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void ShowException(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(), message + QLatin1Char('.'),
                    QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}
