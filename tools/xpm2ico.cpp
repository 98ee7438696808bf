// xpm2ico: writes an XPM picture of at most 16 colours, one character per pixel, as a Windows .ico
// file holding that picture at each of the given sizes, at 4 bits per pixel (a colour of "None" is
// transparent); or, with --bitmap, as a 24-bit Windows bitmap of the given size filled with the
// given colour (RRGGBB) with the picture scaled up by a whole factor in its middle (an installer's
// artwork).
//
//   xpm2ico PICTURE.xpm ICON.ico SIZE...
//   xpm2ico --bitmap PICTURE.xpm IMAGE.bmp WIDTH HEIGHT FACTOR RRGGBB
//
// Scaling picks the nearest source pixel, so every size shows the same picture with hard pixel edges
// instead of a blurred copy. Exits with 1 and a message on stderr when the picture cannot be read or
// written so, or a size is not a whole number in range.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const std::string &what)
{
    std::cerr << "xpm2ico: " << what << "\n";
    std::exit(1);
}

// The XPM's strings in order: the header, the colours, the rows.
std::vector<std::string> Strings(std::istream &in)
{
    std::vector<std::string> strings;
    std::string line;
    while (std::getline(in, line)) {
        const size_t open = line.find('"');
        if (open == std::string::npos)
            continue;
        const size_t close = line.find('"', open + 1);
        if (close == std::string::npos)
            Fail("unterminated string: " + line);
        strings.push_back(line.substr(open + 1, close - open - 1));
    }
    return strings;
}

void Put16(std::vector<uint8_t> &out, unsigned v)
{
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>(v >> 8 & 0xff));
}

void Put32(std::vector<uint8_t> &out, uint32_t v)
{
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

// One picture of the icon, size x size pixels, as the .ico file holds it: a BITMAPINFOHEADER whose
// height counts the colour picture and the mask, the palette, the colour rows and the mask rows,
// each bottom-up.
std::vector<uint8_t> IconImage(const std::vector<std::string> &rows, const std::map<char, int> &index,
                               const std::vector<uint32_t> &palette, int size)
{
    const int width = static_cast<int>(rows.front().size());
    const int height = static_cast<int>(rows.size());
    const int xorstride = (size * 4 + 31) / 32 * 4;
    const int andstride = (size + 31) / 32 * 4;
    std::vector<uint8_t> image;
    Put32(image, 40);
    Put32(image, static_cast<uint32_t>(size));
    Put32(image, static_cast<uint32_t>(size * 2));
    Put16(image, 1);
    Put16(image, 4);
    for (int i = 0; i < 6; ++i)
        Put32(image, 0);
    for (uint32_t rgb : palette) {
        image.push_back(static_cast<uint8_t>(rgb & 0xff));
        image.push_back(static_cast<uint8_t>(rgb >> 8 & 0xff));
        image.push_back(static_cast<uint8_t>(rgb >> 16 & 0xff));
        image.push_back(0);
    }
    std::vector<uint8_t> colour(static_cast<size_t>(xorstride * size), 0);
    std::vector<uint8_t> mask(static_cast<size_t>(andstride * size), 0);
    for (int y = 0; y < size; ++y) {
        const std::string &row = rows[static_cast<size_t>(y * height / size)];
        const int line = size - 1 - y; // bottom-up
        for (int x = 0; x < size; ++x) {
            const char pixel = row[static_cast<size_t>(x * width / size)];
            const int entry = index.at(pixel);
            if (entry < 0) {
                mask[static_cast<size_t>(line * andstride + x / 8)] |=
                    static_cast<uint8_t>(0x80 >> (x % 8));
                continue;
            }
            const auto nibble = static_cast<uint8_t>(entry);
            colour[static_cast<size_t>(line * xorstride + x / 2)] |=
                static_cast<uint8_t>(x % 2 == 0 ? nibble << 4 : nibble);
        }
    }
    image.insert(image.end(), colour.begin(), colour.end());
    image.insert(image.end(), mask.begin(), mask.end());
    return image;
}

// The picture: its rows of pixel characters, each character's palette entry (-1: transparent) and
// the palette (0x00RRGGBB), filled up to 16 entries.
struct Picture {
    std::vector<std::string> rows;
    std::map<char, int> index;
    std::vector<uint32_t> palette;
};

Picture ReadPicture(const char *path)
{
    std::ifstream in(path);
    if (!in)
        Fail(std::string("cannot read ") + path);
    const std::vector<std::string> strings = Strings(in);
    if (strings.empty())
        Fail("no picture in " + std::string(path));
    int width = 0, height = 0, colours = 0, chars = 0;
    std::istringstream header(strings[0]);
    if (!(header >> width >> height >> colours >> chars) || chars != 1 || width <= 0 ||
        height <= 0 || width > 256 || height > 256)
        Fail("the picture must be at most 256 x 256 with one character per pixel");
    if (colours > 16)
        Fail("the picture has more than 16 colours");
    if (strings.size() != static_cast<size_t>(1 + colours + height))
        Fail("the picture's rows do not match its header");

    std::map<char, int> index; // -1: transparent
    std::vector<uint32_t> palette; // 0x00RRGGBB
    for (int i = 0; i < colours; ++i) {
        const std::string &entry = strings[static_cast<size_t>(1 + i)];
        const size_t c = entry.find(" c ", 1);
        if (entry.empty() || c == std::string::npos)
            Fail("colour line without \" c \": " + entry);
        std::string value = entry.substr(c + 3);
        value = value.substr(0, value.find(' '));
        if (value == "None") {
            index[entry[0]] = -1;
        } else if (value.size() == 7 && value[0] == '#') {
            index[entry[0]] = static_cast<int>(palette.size());
            palette.push_back(static_cast<uint32_t>(std::stoul(value.substr(1), nullptr, 16)));
        } else {
            Fail("colour " + value + " is neither #RRGGBB nor None");
        }
    }
    while (palette.size() < 16)
        palette.push_back(0);

    Picture picture;
    picture.rows.assign(strings.begin() + 1 + colours, strings.end());
    for (size_t y = 0; y < picture.rows.size(); ++y) {
        if (picture.rows[y].size() != static_cast<size_t>(width))
            Fail("row " + std::to_string(y) + " is not " + std::to_string(width) + " pixels");
        for (char pixel : picture.rows[y])
            if (index.count(pixel) == 0)
                Fail(std::string("pixel of unknown colour '") + pixel + "'");
    }
    picture.index = index;
    picture.palette = palette;
    return picture;

}

int Number(const char *text, long low, long high)
{
    char *end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < low || value > high)
        Fail(std::string("bad number ") + text);
    return static_cast<int>(value);
}

void Write(const char *path, const std::vector<uint8_t> &bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        Fail(std::string("cannot write ") + path);
}

// The bitmap: width x height pixels of the background, the picture factor times as large in the
// middle, transparent pixels showing the background; BITMAPFILEHEADER, BITMAPINFOHEADER, then the
// rows bottom-up in blue, green, red order, each padded to four bytes.
std::vector<uint8_t> Bitmap(const Picture &picture, int width, int height, int factor,
                            uint32_t background)
{
    const int pw = static_cast<int>(picture.rows.front().size()) * factor;
    const int ph = static_cast<int>(picture.rows.size()) * factor;
    if (pw > width || ph > height)
        Fail("the scaled picture does not fit the bitmap");
    const int left = (width - pw) / 2;
    const int top = (height - ph) / 2;
    const int stride = (width * 3 + 3) / 4 * 4;
    const auto size = static_cast<uint32_t>(stride * height);
    std::vector<uint8_t> file;
    file.push_back('B');
    file.push_back('M');
    Put32(file, 14 + 40 + size);
    Put32(file, 0);
    Put32(file, 14 + 40);
    Put32(file, 40);
    Put32(file, static_cast<uint32_t>(width));
    Put32(file, static_cast<uint32_t>(height));
    Put16(file, 1);
    Put16(file, 24);
    Put32(file, 0);
    Put32(file, size);
    for (int i = 0; i < 4; ++i)
        Put32(file, 0);
    for (int line = 0; line < height; ++line) {
        const int y = height - 1 - line; // bottom-up
        for (int x = 0; x < width; ++x) {
            uint32_t rgb = background;
            if (x >= left && x < left + pw && y >= top && y < top + ph) {
                const char pixel = picture.rows[static_cast<size_t>((y - top) / factor)]
                                               [static_cast<size_t>((x - left) / factor)];
                const int entry = picture.index.at(pixel);
                if (entry >= 0)
                    rgb = picture.palette[static_cast<size_t>(entry)];
            }
            file.push_back(static_cast<uint8_t>(rgb & 0xff));
            file.push_back(static_cast<uint8_t>(rgb >> 8 & 0xff));
            file.push_back(static_cast<uint8_t>(rgb >> 16 & 0xff));
        }
        for (int pad = width * 3; pad < stride; ++pad)
            file.push_back(0);
    }
    return file;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 8 && std::string(argv[1]) == "--bitmap") {
        const Picture picture = ReadPicture(argv[2]);
        char *end = nullptr;
        const unsigned long background = std::strtoul(argv[7], &end, 16);
        if (std::string(argv[7]).size() != 6 || *end != '\0')
            Fail(std::string("bad colour ") + argv[7]);
        Write(argv[3], Bitmap(picture, Number(argv[4], 1, 4096), Number(argv[5], 1, 4096),
                              Number(argv[6], 1, 64), static_cast<uint32_t>(background)));
        return 0;
    }
    if (argc < 4)
        Fail("usage: xpm2ico PICTURE.xpm ICON.ico SIZE... | --bitmap PICTURE.xpm IMAGE.bmp WIDTH "
             "HEIGHT FACTOR RRGGBB");
    std::vector<int> sizes;
    for (int i = 3; i < argc; ++i)
        sizes.push_back(Number(argv[i], 1, 256));
    const Picture picture = ReadPicture(argv[1]);
    std::vector<std::vector<uint8_t>> images;
    for (int size : sizes)
        images.push_back(IconImage(picture.rows, picture.index, picture.palette, size));

    std::vector<uint8_t> file;
    Put16(file, 0); // ICONDIR
    Put16(file, 1); // an icon
    Put16(file, static_cast<unsigned>(sizes.size()));
    uint32_t offset = static_cast<uint32_t>(6 + 16 * sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) { // ICONDIRENTRY
        file.push_back(static_cast<uint8_t>(sizes[i] == 256 ? 0 : sizes[i]));
        file.push_back(static_cast<uint8_t>(sizes[i] == 256 ? 0 : sizes[i]));
        file.push_back(16);
        file.push_back(0);
        Put16(file, 1);
        Put16(file, 4);
        Put32(file, static_cast<uint32_t>(images[i].size()));
        Put32(file, offset);
        offset += static_cast<uint32_t>(images[i].size());
    }
    for (const std::vector<uint8_t> &image : images)
        file.insert(file.end(), image.begin(), image.end());

    Write(argv[2], file);
    return 0;
}
