// The game's window as the program starts it (window/main.cpp), with the first-paint probe on the
// form's window: reports its first paint, and ends.
#include "startup_probe.h"

#include "TApplication.h"
#include "TForm1.h"

int main(int argc, char *argv[])
{
    TApplication Application(argc, argv);
    Application.Initialize(TAMLO_APP_ID);
    TForm1 *Form1 = nullptr;
    Application.CreateForm(Form1);
    startupprobe::Attach(FindWindowW(nullptr, L"Kelmar 2001 - TAMLO Verdisk"));
    Application.Run();
    return 0;
}
