// The application on Qt: a QApplication that is handed the program's name only, and its loop.
#include "Peers.h"

#include "TApplication.h"

#include <QGuiApplication>

TApplication::TApplication(int argc, char *argv[]) : peer(new Peer)
{
    static char fallback[] = "tamlo";
    peer->argv[0] = argc > 0 && argv[0] != nullptr ? argv[0] : fallback;
    peer->application = std::make_unique<QApplication>(peer->argc, peer->argv);
}

void TApplication::PeerDeleter::operator()(Peer *p) const { delete p; }

void TApplication::Initialize(const std::string &desktopid)
{
    QGuiApplication::setDesktopFileName(QString::fromStdString(desktopid));
}

void TApplication::RunMessageLoop() { QApplication::exec(); }
