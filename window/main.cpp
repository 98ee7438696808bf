// The program: the application, its one window, the event loop; exit code 0.
#include "Dialogs.h"
#include "TApplication.h"
#include "TForm1.h"

#include <exception>

int main(int argc, char *argv[])
{
    TApplication Application(argc, argv);
    try {
        Application.Initialize(QStringLiteral(TAMLO_APP_ID));
        TForm1 *Form1 = nullptr;
        Application.CreateForm(Form1);
        Application.Run();
    } catch (const std::exception &error) {
        ui::ShowException(QString::fromLocal8Bit(error.what()));
    }
    return 0;
}
