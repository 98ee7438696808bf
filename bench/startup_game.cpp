// The game's own start-up, as its program entry does it (application, main form, message loop),
// with a probe that reports the main form's first paint and then closes the form, which ends the
// loop. The probe sees the paint through the form layer alone: it wraps the form's own paint
// handler, and a timer of the layer ticking every millisecond reports on the first turn of the loop
// after that paint has run.
#include "Dialogs.h"
#include "TApplication.h"
#include "TForm1.h"
#include "TTimer.h"
#include "startup_probe.h"

int main(int argc, char *argv[])
{
    const int fd = ProbeDescriptor(argc, argv);
    TApplication Application(argc, argv);
    try {
        Application.Initialize(TAMLO_APP_ID);
        TForm1 *Form1 = nullptr;
        Application.CreateForm(Form1);
        bool painted = false;
        const TNotifyEvent drawboard = Form1->OnPaint;
        Form1->OnPaint = [&painted, drawboard](TObject *sender) {
            if (drawboard)
                drawboard(sender);
            painted = true;
        };
        TTimer probe;
        probe.OnTimer = [&](TObject *) {
            if (!painted)
                return;
            probe.SetEnabled(false);
            ReportFirstPaint(fd);
            Form1->Close();
        };
        probe.SetInterval(1);
        Application.Run();
    } catch (...) {
        ui::ShowExceptionBeingHandled();
    }
    return 0;
}
