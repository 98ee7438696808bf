// The game's own start-up, as its program entry does it (application, main form, event loop),
// with the first-paint probe watching the main form.
#include "Dialogs.h"
#include "TApplication.h"
#include "TForm1.h"
#include "startup_probe.h"

#include <exception>

int main(int argc, char *argv[])
{
    const int fd = ProbeDescriptor(argc, argv);
    TApplication Application(argc, argv);
    try {
        Application.Initialize(QStringLiteral(TAMLO_APP_ID));
        TForm1 *Form1 = nullptr;
        Application.CreateForm(Form1);
        FirstPaintProbe probe(fd);
        Form1->installEventFilter(&probe);
        Application.Run();
    } catch (const std::exception &error) {
        ui::ShowException(QString::fromLocal8Bit(error.what()));
    }
    return 0;
}
