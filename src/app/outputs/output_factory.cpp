// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "app/outputs/output_factory.h"

#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>

#include "app/outputs/trace_output.h"
#include "app/std_streams.h"
#include "platform/uinput/uinput_session.h"
#include "platform/uinput/uinput_sink.h"
#include "platform/x11/x11_output_sink.h"

namespace quillaro {

namespace {

// The messages are gathered as text: making a stream at start would set up the locale a
// tray program that has nothing to say does not need.
std::optional<OutputBundle> CreateX11(const OutputRequest& request, std::string& err) {
  std::string error;
  // Keys the keyboard lacks are noted on standard error while the program runs.
  std::unique_ptr<X11OutputSink> sink =
      X11OutputSink::Create(nullptr, error, NoticeStream(StandardError), request.onDisplayLost);
  if (!sink) {
    err += "quillaro: " + error + "\n";
    return std::nullopt;
  }
  OutputBundle bundle;
  bundle.screenWidth = sink->ScreenWidth();
  bundle.screenHeight = sink->ScreenHeight();
  bundle.sink = std::move(sink);
  return bundle;
}

std::optional<OutputBundle> CreateUinput(const OutputRequest& request, std::string& err) {
  const ScreenSize screen = ResolveScreenSize(request.screenWidth, request.screenHeight);
  UinputSinkOptions options;
  options.screenWidth = screen.width;
  options.screenHeight = screen.height;
  const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
  options.shortcuts = ShortcutsForDesktop(desktop != nullptr ? desktop : "");
  std::string error;
  std::unique_ptr<UinputOutputSink> sink = UinputOutputSink::Create(options, error);
  if (!sink) {
    err += "quillaro: " + error + "\n";
    return std::nullopt;
  }
  OutputBundle bundle;
  bundle.screenWidth = screen.width;
  bundle.screenHeight = screen.height;
  bundle.sink = std::move(sink);
  return bundle;
}

// X11 when an X display with XTest answers and the session is not Wayland (XTest there
// reaches only the X clients), otherwise uinput. When neither works, both reasons are
// given, the uinput one first: its fix is the one that applies without an X session.
std::optional<OutputBundle> CreateAuto(const OutputRequest& request, std::string& err) {
  std::string x11Error;
  if (!IsWaylandSession(std::getenv("XDG_SESSION_TYPE"), std::getenv("WAYLAND_DISPLAY"))) {
    if (auto bundle = CreateX11(request, x11Error)) return bundle;
  }
  auto bundle = CreateUinput(request, err);
  if (!bundle) err += x11Error;
  return bundle;
}

std::optional<OutputBundle> CreateTrace(const OutputRequest& request, std::string& err) {
  std::ostringstream traceError;
  auto bundle = CreateTraceOutput(request, traceError);
  err += traceError.str();
  return bundle;
}

using OutputFactory = std::optional<OutputBundle> (*)(const OutputRequest&, std::string&);

struct OutputFactoryBinding {
  const OutputBackend* backend;
  OutputFactory create;
};

// One factory for each backend that Linux has (output_backends.h).
constexpr OutputFactoryBinding kFactories[] = {
    {&kAutoOutput, &CreateAuto},
    {&kX11Output, &CreateX11},
    {&kTraceOutput, &CreateTrace},
    {&kUinputOutput, &CreateUinput},
};

OutputFactory FactoryOf(const OutputBackend& backend) {
  for (const OutputFactoryBinding& binding : kFactories) {
    if (binding.backend == &backend) return binding.create;
  }
  return nullptr;
}

}  // namespace

bool HasOutputFactory(const OutputBackend& backend) {
  return FactoryOf(backend) != nullptr;
}

std::optional<OutputBundle> CreateOutput(const OutputRequest& request, std::string& err) {
  const OutputBackend& backend =
      request.backend ? *request.backend : DefaultOutputBackend(kThisOutputSystem);
  const OutputFactory create = FactoryOf(backend);
  if (create == nullptr) {
    err += "quillaro: the " + std::string(backend.name) + " output does not exist on Linux\n";
    return std::nullopt;
  }
  return create(request, err);
}

std::optional<OutputBundle> CreateOutput(const OutputRequest& request, std::ostream& err) {
  std::string error;
  auto bundle = CreateOutput(request, error);
  err << error;
  return bundle;
}

}  // namespace quillaro
