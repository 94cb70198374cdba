// kivora-e2e-close-window PID: asks every top-level window of process PID to close, as a window manager
// does when the user presses the close button (a WM_DELETE_WINDOW message). Exits 0 when at least one
// window was asked, 1 when the process has none, 2 without a display.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};

struct XFreer {
  void operator()(void* data) const { XFree(data); }
};

// Returns the process id the window announces, or -1 when the property is missing or has another
// shape.
long window_pid(Display* display, Window window, Atom pid_atom) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, rest = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &rest, &data) !=
      Success) {
    return -1;
  }
  std::unique_ptr<unsigned char, XFreer> held(data);
  // A missing property still counts as Success, with type None, so this check must come before
  // data is read.
  if (type != XA_CARDINAL || format != 32 || count != 1) return -1;
  // Xlib hands back 32-bit property items as an array of long, even where long has 64 bits, hence
  // the cast to unsigned long.
  return static_cast<long>(*reinterpret_cast<unsigned long*>(data));
}

// A window without a WM_PROTOCOLS property makes XGetWMProtocols fail, which counts as not taking
// the message.
bool speaks_delete(Display* display, Window window, Atom delete_atom) {
  Atom* protocols = nullptr;
  int count = 0;
  if (!XGetWMProtocols(display, window, &protocols, &count)) return false;
  std::unique_ptr<Atom, XFreer> held(protocols);
  for (int i = 0; i < count; ++i) {
    if (protocols[i] == delete_atom) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PID\n", argv[0]);
    return 2;
  }
  const long pid = std::strtol(argv[1], nullptr, 10);
  std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
  if (!display) {
    std::fprintf(stderr, "cannot open the display\n");
    return 2;
  }
  Display* d = display.get();
  // False creates the atom if the server does not know it yet, so a real atom comes back even when
  // no window has used the name.
  const Atom pid_atom = XInternAtom(d, "_NET_WM_PID", False);
  const Atom protocols_atom = XInternAtom(d, "WM_PROTOCOLS", False);
  const Atom delete_atom = XInternAtom(d, "WM_DELETE_WINDOW", False);

  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  // The candidates are the direct children of the root window; windows nested deeper are not
  // searched.
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return 1;
  std::unique_ptr<Window, XFreer> held(children);
  int asked = 0;
  for (unsigned int i = 0; i < count; ++i) {
    const Window window = children[i];
    // Windows that do not list WM_DELETE_WINDOW are passed over, as they have not agreed to handle
    // the message.
    if (window_pid(d, window, pid_atom) != pid || !speaks_delete(d, window, delete_atom)) continue;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols_atom;
    event.xclient.format = 32;
    // By convention the first data item names the protocol and the second carries a timestamp.
    event.xclient.data.l[0] = static_cast<long>(delete_atom);
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    XSendEvent(d, window, False, NoEventMask, &event);
    ++asked;
  }
  // Requests are buffered, so this pushes them out and waits until the server has processed them
  // before the program ends.
  XSync(d, False);
  if (asked == 0) {
    std::fprintf(stderr, "no window of process %ld that takes WM_DELETE_WINDOW among %u top-level windows:", pid, count);
    // Lists the process id found on each window to help explain the miss; -1 marks a window
    // without a usable one.
    for (unsigned int i = 0; i < count; ++i) std::fprintf(stderr, " %ld", window_pid(d, children[i], pid_atom));
    std::fprintf(stderr, "\n");
  }
  return asked > 0 ? 0 : 1;
}
