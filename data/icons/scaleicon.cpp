// scaleicon: writes the program's icon as PNG files for the desktop's icon theme.
//
//   scaleicon <picture> <theme-dir> <name> <size>...
//
// Reads <picture> (the 32 x 32 window icon) and writes <theme-dir>/<size>x<size>/apps/<name>.png for
// every size. Scaling picks the nearest source pixel, so every size shows the same picture with hard
// pixel edges instead of a blurred copy. Exits with 1 and a message on stderr when the picture cannot
// be read, a size is not a whole number from 1 to 1024, or a file cannot be written.
#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: scaleicon <picture> <theme-dir> <name> <size>...\n");
        return 1;
    }
    const QImage picture(QString::fromLocal8Bit(argv[1]));
    if (picture.isNull()) {
        std::fprintf(stderr, "scaleicon: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString themeDir = QString::fromLocal8Bit(argv[2]);
    const QString name = QString::fromLocal8Bit(argv[3]);
    for (int i = 4; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || size < 1 || size > 1024) {
            std::fprintf(stderr, "scaleicon: bad size %s\n", argv[i]);
            return 1;
        }
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(themeDir).arg(size);
        const QString file = QStringLiteral("%1/%2.png").arg(dir, name);
        const QImage scaled = picture.convertToFormat(QImage::Format_ARGB32)
                                  .scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        if (!QDir().mkpath(dir) || !scaled.save(file, "PNG")) {
            std::fprintf(stderr, "scaleicon: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
