/* One virtual keyboard and one virtual pointer on a wlroots compositor,
 * kept for the whole run: a keyboard that came and went with each key would
 * race the program binding it. Reads one command a line on stdin and answers
 * "ok" once the compositor has handled it (a round trip), so that the tests
 * know the input is in before they read the window:
 *   key CODE 1|0          an evdev key pressed (1) or released (0)
 *   move X Y WIDTH HEIGHT the pointer to (X, Y) of a WIDTH x HEIGHT layout
 *   button CODE 1|0       an evdev button (BTN_LEFT is 272)
 * The keymap is xkbcommon's default (evdev rules, us); the modifiers are
 * tracked here and sent with each key, as wlroots takes them from the client. */
#define _GNU_SOURCE
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

static struct wl_seat *seat;
static struct zwp_virtual_keyboard_manager_v1 *keyboard_manager;
static struct zwlr_virtual_pointer_manager_v1 *pointer_manager;

static void on_global(void *data, struct wl_registry *registry, uint32_t name, const char *interface,
                      uint32_t version) {
  (void)data;
  (void)version;
  if (strcmp(interface, wl_seat_interface.name) == 0 && !seat) {
    seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
  } else if (strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
    keyboard_manager = wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1);
  } else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
    pointer_manager = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
  }
}

static void on_global_remove(void *data, struct wl_registry *registry, uint32_t name) {
  (void)data;
  (void)registry;
  (void)name;
}

static const struct wl_registry_listener registry_listener = {on_global, on_global_remove};

static uint32_t now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (uint32_t)(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

static void fail(const char *what) {
  fprintf(stderr, "virtual_input: %s\n", what);
  exit(1);
}

/* The keymap as the compositor reads it: a file it can map. */
static void send_keymap(struct zwp_virtual_keyboard_v1 *keyboard, struct xkb_keymap *keymap) {
  char *text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
  if (!text) fail("cannot write the keymap");
  const size_t size = strlen(text) + 1;
  const int fd = memfd_create("virtual-keymap", MFD_CLOEXEC);
  if (fd < 0 || write(fd, text, size) != (ssize_t)size) fail("cannot hold the keymap");
  zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, (uint32_t)size);
  close(fd);
  free(text);
}

int main(void) {
  struct wl_display *display = wl_display_connect(NULL);
  if (!display) fail("cannot connect to the Wayland display");
  struct wl_registry *registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &registry_listener, NULL);
  wl_display_roundtrip(display);
  if (!seat) fail("the compositor has no seat");
  if (!keyboard_manager) fail("the compositor offers no zwp_virtual_keyboard_manager_v1");
  if (!pointer_manager) fail("the compositor offers no zwlr_virtual_pointer_manager_v1");

  struct xkb_context *context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
  const struct xkb_rule_names names = {"evdev", "pc105", "us", "", ""};
  struct xkb_keymap *keymap = context ? xkb_keymap_new_from_names(context, &names, 0) : NULL;
  if (!keymap) fail("cannot compile the keymap");
  struct xkb_state *state = xkb_state_new(keymap);

  struct zwp_virtual_keyboard_v1 *keyboard =
      zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(keyboard_manager, seat);
  send_keymap(keyboard, keymap);
  struct zwlr_virtual_pointer_v1 *pointer =
      zwlr_virtual_pointer_manager_v1_create_virtual_pointer(pointer_manager, seat);
  if (wl_display_roundtrip(display) < 0) fail("the compositor refused the devices");
  printf("ready\n");
  fflush(stdout);

  char line[256];
  while (fgets(line, sizeof line, stdin)) {
    unsigned a, b, c, d;
    if (sscanf(line, "key %u %u", &a, &b) == 2) {
      zwp_virtual_keyboard_v1_key(keyboard, now_ms(), a, b ? WL_KEYBOARD_KEY_STATE_PRESSED
                                                           : WL_KEYBOARD_KEY_STATE_RELEASED);
      xkb_state_update_key(state, a + 8, b ? XKB_KEY_DOWN : XKB_KEY_UP);
      zwp_virtual_keyboard_v1_modifiers(keyboard, xkb_state_serialize_mods(state, XKB_STATE_MODS_DEPRESSED),
                                        xkb_state_serialize_mods(state, XKB_STATE_MODS_LATCHED),
                                        xkb_state_serialize_mods(state, XKB_STATE_MODS_LOCKED),
                                        xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_EFFECTIVE));
    } else if (sscanf(line, "move %u %u %u %u", &a, &b, &c, &d) == 4) {
      zwlr_virtual_pointer_v1_motion_absolute(pointer, now_ms(), a, b, c, d);
      zwlr_virtual_pointer_v1_frame(pointer);
    } else if (sscanf(line, "button %u %u", &a, &b) == 2) {
      zwlr_virtual_pointer_v1_button(pointer, now_ms(), a, b ? WL_POINTER_BUTTON_STATE_PRESSED
                                                              : WL_POINTER_BUTTON_STATE_RELEASED);
      zwlr_virtual_pointer_v1_frame(pointer);
    } else {
      fprintf(stderr, "virtual_input: unknown command: %s", line);
      return 2;
    }
    if (wl_display_roundtrip(display) < 0) fail("lost the compositor");
    printf("ok\n");
    fflush(stdout);
  }
  zwlr_virtual_pointer_v1_destroy(pointer);
  zwp_virtual_keyboard_v1_destroy(keyboard);
  wl_display_roundtrip(display);
  xkb_state_unref(state);
  xkb_keymap_unref(keymap);
  xkb_context_unref(context);
  wl_display_disconnect(display);
  return 0;
}
