// A tiny X client for the end-to-end test: reads pixels of the root window, saves it as a picture,
// and asks a window to close as a window manager would (WM_DELETE_WINDOW).
//   xprobe pixels X Y [X Y ...]   prints "R G B" for each point of the screen
//   xprobe shot FILE              saves the screen as a binary PPM picture
//   xprobe close WINDOW           sends WM_DELETE_WINDOW to the window (decimal id)
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct Screen {
    xcb_connection_t *connection = nullptr;
    xcb_screen_t *screen = nullptr;
};

bool Connect(Screen &s)
{
    s.connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(s.connection))
        return false;
    s.screen = xcb_setup_roots_iterator(xcb_get_setup(s.connection)).data;
    return s.screen != nullptr;
}

// The root window as 32-bit pixels (blue, green, red, unused in memory order), or null.
xcb_get_image_reply_t *RootImage(Screen &s)
{
    xcb_get_image_cookie_t cookie =
        xcb_get_image(s.connection, XCB_IMAGE_FORMAT_Z_PIXMAP, s.screen->root, 0, 0,
                      s.screen->width_in_pixels, s.screen->height_in_pixels, ~0u);
    xcb_get_image_reply_t *reply = xcb_get_image_reply(s.connection, cookie, nullptr);
    if (reply == nullptr)
        return nullptr;
    const int expected = 4 * s.screen->width_in_pixels * s.screen->height_in_pixels;
    if (xcb_get_image_data_length(reply) != expected) {
        std::free(reply);
        return nullptr;
    }
    return reply;
}

const uint8_t *PixelAt(Screen &s, xcb_get_image_reply_t *image, int x, int y)
{
    return xcb_get_image_data(image) + 4 * (y * s.screen->width_in_pixels + x);
}

int Pixels(Screen &s, int count, char **args)
{
    xcb_get_image_reply_t *image = RootImage(s);
    if (image == nullptr) {
        std::fprintf(stderr, "xprobe: cannot read the screen (needs a 24-bit screen)\n");
        return 1;
    }
    for (int i = 0; i + 1 < count; i += 2) {
        const int x = std::atoi(args[i]);
        const int y = std::atoi(args[i + 1]);
        if (x < 0 || y < 0 || x >= s.screen->width_in_pixels || y >= s.screen->height_in_pixels) {
            std::printf("outside\n");
            continue;
        }
        const uint8_t *p = PixelAt(s, image, x, y);
        std::printf("%d %d %d\n", p[2], p[1], p[0]);
    }
    std::free(image);
    return 0;
}

int Shot(Screen &s, const char *file)
{
    xcb_get_image_reply_t *image = RootImage(s);
    if (image == nullptr)
        return 1;
    FILE *out = std::fopen(file, "wb");
    if (out == nullptr) {
        std::free(image);
        return 1;
    }
    const int w = s.screen->width_in_pixels;
    const int h = s.screen->height_in_pixels;
    std::fprintf(out, "P6\n%d %d\n255\n", w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t *p = PixelAt(s, image, x, y);
            const unsigned char rgb[3] = {p[2], p[1], p[0]};
            std::fwrite(rgb, 1, 3, out);
        }
    std::fclose(out);
    std::free(image);
    return 0;
}

xcb_atom_t Atom(Screen &s, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(s.connection,
                              xcb_intern_atom(s.connection, 0,
                                              static_cast<uint16_t>(std::strlen(name)), name),
                              nullptr);
    if (reply == nullptr)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

int Close(Screen &s, xcb_window_t window)
{
    const xcb_atom_t protocols = Atom(s, "WM_PROTOCOLS");
    const xcb_atom_t deletewindow = Atom(s, "WM_DELETE_WINDOW");
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = protocols;
    event.data.data32[0] = deletewindow;
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(s.connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&event));
    // A round trip, so that the server has handled the event before this client goes away.
    std::free(xcb_get_input_focus_reply(s.connection, xcb_get_input_focus(s.connection), nullptr));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: xprobe pixels X Y ... | shot FILE | close WINDOW\n");
        return 2;
    }
    Screen s;
    if (!Connect(s)) {
        std::fprintf(stderr, "xprobe: cannot open the display\n");
        return 1;
    }
    const std::string command = argv[1];
    int status = 2;
    if (command == "pixels")
        status = Pixels(s, argc - 2, argv + 2);
    else if (command == "shot")
        status = Shot(s, argv[2]);
    else if (command == "close")
        status = Close(s, static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 10)));
    xcb_disconnect(s.connection);
    return status;
}
