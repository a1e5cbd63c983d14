// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "screenshot.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "settings/path_text.h"

namespace quillaro::test {

namespace {

// Table-driven CRC-32 as PNG uses it. The register is inverted on entry and on return, so passing
// an earlier result as `crc` continues it over the next bytes, and the default 0 starts from all
// ones.
std::uint32_t Crc(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

// Most significant byte first, the order PNG wants for its integers and zlib for its checksum:
// 0x01020304 goes out as 01 02 03 04.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// `type` must have at least four characters, as exactly four are copied. The length counts `data`
// alone, while the CRC covers the type too: IEND has length 0 but a CRC over its four letters.
void Chunk(std::vector<std::uint8_t>& png, const char* type,
           const std::vector<std::uint8_t>& data) {
  Put32(png, static_cast<std::uint32_t>(data.size()));
  std::vector<std::uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  Put32(png, Crc(body.data(), body.size()));
}

// The rows (each with its filter byte) as a zlib stream of stored blocks.
std::vector<std::uint8_t> Stored(const std::vector<std::uint8_t>& raw) {
  std::vector<std::uint8_t> z{0x78, 0x01};
  std::size_t at = 0;
  // A stored block holds at most 65535 bytes, so 70000 bytes become blocks of 65535 and 4465, the
  // second flagged as last. The body runs once even for empty input, because the stream needs a
  // final block.
  do {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    const bool last = at + n == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<std::uint8_t>(n));
    z.push_back(static_cast<std::uint8_t>(n >> 8));
    // The length is repeated inverted, low byte first: 4465 (0x1171) gives 71 11 8E EE.
    z.push_back(static_cast<std::uint8_t>(~n));
    z.push_back(static_cast<std::uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
             raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  } while (at < raw.size());
  // Adler-32 over the unpacked bytes, not the block headers. The remainder taken at each step
  // keeps both sums within 16 bits for the packing below.
  std::uint32_t a = 1, b = 0;
  for (const std::uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  Put32(z, (b << 16) | a);
  return z;
}

}  // namespace

bool SaveScreenshot(const std::filesystem::path& file) {
  const int width = ::GetSystemMetrics(SM_CXSCREEN);
  const int height = ::GetSystemMetrics(SM_CYSCREEN);
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool ok = bitmap != nullptr;
  if (ok) {
    HGDIOBJ previous = ::SelectObject(memory, bitmap);
    // GDI may batch drawing, so the flush must come before the pixels are read through `bits`.
    ok = ::BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY) != FALSE;
    ::GdiFlush();
    ::SelectObject(memory, previous);
  }
  std::vector<std::uint8_t> raw;
  if (ok) {
    const auto* pixels = static_cast<const std::uint8_t*>(bits);
    raw.reserve(static_cast<std::size_t>(height) * (1 + 3 * static_cast<std::size_t>(width)));
    for (int y = 0; y < height; ++y) {
      raw.push_back(0);  // no filter
      // Rows of 32-bit pixels have no padding, so a row is exactly width * 4 bytes.
      const std::uint8_t* row = pixels + static_cast<std::size_t>(y) * width * 4;
      for (int x = 0; x < width; ++x) {
        // The bitmap stores blue, green, red and an unused byte; PNG wants red first.
        raw.push_back(row[4 * x + 2]);
        raw.push_back(row[4 * x + 1]);
        raw.push_back(row[4 * x]);
      }
    }
  }
  // `bits` belongs to the bitmap, so the pixels had to be copied into `raw` before this.
  if (bitmap != nullptr) ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  if (!ok) return false;

  std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  Put32(header, static_cast<std::uint32_t>(width));
  Put32(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", Stored(raw));
  Chunk(png, "IEND", {});
  // With `ec` a failure here does not throw; a folder still absent makes the stream fail, which
  // gives false.
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(out);
}

std::filesystem::path ScreenshotDir() {
  return Utf8ToPath(QUILLARO_SCREENSHOT_DIR);
}

}  // namespace quillaro::test
