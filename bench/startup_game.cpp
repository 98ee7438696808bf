// The game's own start-up, as its program entry does it (application, main form, message loop),
// with a probe that reports the main form's first paint and then closes the form, which ends the
// loop. The probe sees the paint through the form layer alone: a timer of the layer ticking every
// millisecond finds the form's paint count above zero once the first paint has run, on a turn of
// the loop after it.
#include "Dialogs.h"
#include "TApplication.h"
#include "TForm1.h"
#include "TTimer.h"
#include "TestHooks.h"
#include "startup_probe.h"

#include <exception>

int main(int argc, char *argv[])
{
    const int fd = ProbeDescriptor(argc, argv);
    TApplication Application(argc, argv);
    try {
        Application.Initialize(TAMLO_APP_ID);
        TForm1 *Form1 = nullptr;
        Application.CreateForm(Form1);
        TTimer probe;
        probe.OnTimer = [&](TObject *) {
            if (ui::testhooks::PaintCount(*Form1) == 0)
                return;
            probe.SetEnabled(false);
            ReportFirstPaint(fd);
            Form1->Close();
        };
        probe.SetInterval(1);
        Application.Run();
    } catch (const std::exception &error) {
        ui::ShowException(error.what());
    }
    return 0;
}
