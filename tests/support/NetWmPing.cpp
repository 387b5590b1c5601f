// Asks a window to answer _NET_WM_PING, as a window manager does to find a frozen program; the
// answer comes back to the root window. Exit status 0 when it comes within the time given, 1
// when it does not, 2 when the X server cannot be asked.
//   quavorn_net_wm_ping <window id> <milliseconds>
#include <xcb/xcb.h>

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(
          connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
      &std::free);
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

}

int main(int argc, char* argv[])
{
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <window id> <milliseconds>\n", argv[0]);
    return 2;
  }
  const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
  const auto bound = std::chrono::milliseconds(std::atoi(argv[2]));
  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    return 2;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; i < screenNumber; ++i)
    xcb_screen_next(&screens);
  const xcb_window_t root = screens.data->root;
  const xcb_atom_t protocols = Atom(connection, "WM_PROTOCOLS");
  const xcb_atom_t ping = Atom(connection, "_NET_WM_PING");

  // The answer goes to whoever selects structure notification or redirection on the root; not
  // redirection, which would stop new windows showing.
  const std::uint32_t rootEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &rootEvents);
  // The timestamp tells this ping's answer from any other.
  const auto stamp = static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = protocols;
  message.data.data32[0] = ping;
  message.data.data32[1] = stamp;
  message.data.data32[2] = window;
  xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
  xcb_flush(connection);

  const auto deadline = std::chrono::steady_clock::now() + bound;
  pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
  for (auto now = std::chrono::steady_clock::now(); now < deadline; now = std::chrono::steady_clock::now()) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
      const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
      const bool answer = (event->response_type & 0x7f) == XCB_CLIENT_MESSAGE && client->type == protocols &&
                          client->data.data32[0] == ping && client->data.data32[1] == stamp;
      std::free(event);
      if (answer) {
        xcb_disconnect(connection);
        return 0;
      }
    }
    if (xcb_connection_has_error(connection))
      break;
    poll(&descriptor, 1,
         static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count()));
  }
  xcb_disconnect(connection);
  return 1;
}
