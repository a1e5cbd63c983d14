// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The output factory of the Windows programs: synthesized input and window messages, or
// the trace.
#include <memory>
#include <ostream>
#include <sstream>

#include "app/outputs/output_factory.h"
#include "app/outputs/trace_output.h"
#include "platform/win32/win32_output_sink.h"

namespace quillaro {

namespace {

std::optional<OutputBundle> CreateWin32(const OutputRequest&, std::ostream&) {
  OutputBundle bundle;
  // The primary screen's size, taken once: the normalised mouse coordinates use it.
  bundle.screenWidth = Win32OutputSink::PrimaryScreenWidth();
  bundle.screenHeight = Win32OutputSink::PrimaryScreenHeight();
  bundle.sink = std::make_unique<Win32OutputSink>();
  return bundle;
}

using OutputFactory = std::optional<OutputBundle> (*)(const OutputRequest&, std::ostream&);

struct OutputFactoryBinding {
  const OutputBackend* backend;
  OutputFactory create;
};

// One factory for each backend that Windows has (output_backends.h).
constexpr OutputFactoryBinding kFactories[] = {
    {&kTraceOutput, &CreateTraceOutput},
    {&kWin32Output, &CreateWin32},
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

std::optional<OutputBundle> CreateOutput(const OutputRequest& request, std::ostream& err) {
  const OutputBackend& backend =
      request.backend ? *request.backend : DefaultOutputBackend(kThisOutputSystem);
  const OutputFactory create = FactoryOf(backend);
  if (create == nullptr) {
    err << "quillaro: the " << backend.name << " output does not exist on Windows\n";
    return std::nullopt;
  }
  return create(request, err);
}

std::optional<OutputBundle> CreateOutput(const OutputRequest& request, std::string& error) {
  std::ostringstream err;
  auto bundle = CreateOutput(request, err);
  error += err.str();
  return bundle;
}

}  // namespace quillaro
