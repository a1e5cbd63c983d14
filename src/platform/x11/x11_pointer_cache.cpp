// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "platform/x11/x11_pointer_cache.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>  // xEvent
#include <X11/extensions/record.h>

#include <cstring>

namespace quillaro {

struct X11PointerCache::Impl {
  Display* control = nullptr;  // the sink's connection
  Display* data = nullptr;     // RECORD's data arrives here
  Window root = 0;
  XRecordContext context = 0;
  bool enabled = false;  // reports flow: enabled, and its end of data not yet read
  bool paused = false;   // disabled by Pause, not enabled again
  std::optional<CursorPos> pointer;

  void Drain() {
    XPending(data);  // reads only what has arrived
    XRecordProcessReplies(data);
  }
  bool Enable() {
    if (!XRecordEnableContextAsync(data, context, &Intercepted, reinterpret_cast<XPointer>(this))) {
      return false;
    }
    XFlush(data);
    enabled = true;
    paused = false;
    return true;
  }

  ~Impl() {
    if (context != 0) {
      if (!paused) XRecordDisableContext(control, context);
      XRecordFreeContext(control, context);
      XSync(control, False);
    }
    if (data != nullptr) XCloseDisplay(data);
  }

  // Every motion of the pointer, a warp by any client included, reaches RECORD as a device
  // event with the pointer's new place on the root window.
  static void Intercepted(XPointer closure, XRecordInterceptData* d) {
    auto* self = reinterpret_cast<Impl*>(closure);
    if (d->category == XRecordEndOfData) self->enabled = false;
    if (d->category == XRecordFromServer && d->data_len * 4 >= sizeof(xEvent)) {
      xEvent event;
      std::memcpy(&event, d->data, sizeof event);
      const CursorPos at{event.u.keyButtonPointer.rootX, event.u.keyButtonPointer.rootY};
      // A move to where the cache says the pointer is (the sink's own) changes nothing.
      if ((event.u.u.type & 0x7F) != MotionNotify || d->client_swapped || self->pointer != at) {
        self->pointer.reset();
      }
    }
    XRecordFreeData(d);
  }
};

std::unique_ptr<X11PointerCache> X11PointerCache::Create(void* display, const char* displayName) {
  auto impl = std::make_unique<Impl>();
  impl->control = static_cast<Display*>(display);
  impl->root = DefaultRootWindow(impl->control);
  int major = 0;
  int minor = 0;
  if (!XRecordQueryVersion(impl->control, &major, &minor)) return nullptr;
  impl->data = XOpenDisplay(displayName);
  if (impl->data == nullptr) return nullptr;

  XRecordRange* range = XRecordAllocRange();
  if (range == nullptr) return nullptr;
  range->device_events.first = MotionNotify;
  range->device_events.last = MotionNotify;
  XRecordClientSpec clients = XRecordAllClients;
  impl->context = XRecordCreateContext(impl->control, 0, &clients, 1, &range, 1);
  XFree(range);
  if (impl->context == 0) return nullptr;
  XSync(impl->control, False);
  if (!impl->Enable()) return nullptr;
  return std::unique_ptr<X11PointerCache>(new X11PointerCache(std::move(impl)));
}

X11PointerCache::X11PointerCache(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
X11PointerCache::~X11PointerCache() = default;

std::optional<CursorPos> X11PointerCache::Known() {
  if (impl_->paused) return std::nullopt;
  impl_->Drain();
  return impl_->pointer;
}

void X11PointerCache::Set(CursorPos pos) {
  impl_->Drain();  // what was reported before this moment no longer matters
  if (impl_->paused) {
    // Moves made while paused went unseen: trusted again from the next Set.
    if (!impl_->enabled) impl_->Enable();
    impl_->pointer.reset();
    return;
  }
  impl_->pointer = pos;
}

void X11PointerCache::Drain() {
  if (!impl_->paused) impl_->Drain();
}

void* X11PointerCache::DataDisplay() const {
  return impl_->data;
}

void X11PointerCache::Pause() {
  if (impl_->paused) return;
  impl_->Drain();
  XRecordDisableContext(impl_->control, impl_->context);
  impl_->paused = true;
  impl_->pointer.reset();
}

}  // namespace quillaro
