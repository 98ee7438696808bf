// The program: the application, its one window, the message loop; exit code 0. On Windows this is
// a GUI program (no console), whose arguments are not read either.
#include "Dialogs.h"
#include "TApplication.h"
#include "TForm1.h"

int main(int argc, char *argv[])
{
    TApplication Application(argc, argv);
    try {
        Application.Initialize(TAMLO_APP_ID);
        TForm1 *Form1 = nullptr;
        Application.CreateForm(Form1);
        Application.Run();
    } catch (...) {
        ui::ShowExceptionBeingHandled();
    }
    return 0;
}
