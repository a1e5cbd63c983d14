// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// A session manager for one client, driven line by line, for the end-to-end tests of the
// end of a desktop session (the X Session Management Protocol that desktops speak).
//
// On start it prints "SESSION_MANAGER=<address>" for the client's environment, then
// reports what the client does, one line each:
//   registered                  the client joined the session
//   hint <n>                    the client's restart style hint (3: never restart it)
//   interact                    the client asked to interact; it is allowed to
//   save-done <0|1>             the client finished saving (1: success)
//   closed                      the client left
// and reads commands from standard input:
//   save      save yourself, the session shutting down, interaction allowed
//   cancel    the shutdown was cancelled
//   die       the session ends: the client is to exit
//   quit      end this manager
// Clients are accepted without authentication, and only through the local sockets: the
// network listeners that the library opens as well are neither announced nor answered.
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

SmsConn g_client = nullptr;
IceConn g_connection = nullptr;

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

bool IsLocal(const char* name) {
  return std::strncmp(name, "local/", 6) == 0 || std::strncmp(name, "unix/", 5) == 0;
}

Bool LocalHost(char* host) {
  return host != nullptr && IsLocal(host) ? True : False;
}

Status RegisterClient(SmsConn conn, SmPointer, char* /*previousId*/) {
  char* id = SmsGenerateClientID(conn);
  SmsRegisterClientReply(conn, id != nullptr ? id : const_cast<char*>("quillaro-test-client"));
  std::free(id);
  g_client = conn;
  Say("registered");
  return 1;
}

void InteractRequest(SmsConn conn, SmPointer, int /*dialogType*/) {
  Say("interact");
  SmsInteract(conn);
}

void InteractDone(SmsConn, SmPointer, Bool /*cancelShutdown*/) {}

void SaveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}

void SaveYourselfPhase2Request(SmsConn conn, SmPointer) {
  SmsSaveYourselfPhase2(conn);
}

void SaveYourselfDone(SmsConn, SmPointer, Bool success) {
  Say(std::string("save-done ") + (success ? "1" : "0"));
}

void CloseConnection(SmsConn conn, SmPointer, int count, char** reasons) {
  SmFreeReasons(count, reasons);
  SmsCleanUp(conn);
  if (conn == g_client) g_client = nullptr;
  if (g_connection != nullptr) {
    IceSetShutdownNegotiation(g_connection, False);
    IceCloseConnection(g_connection);
    g_connection = nullptr;
  }
  Say("closed");
}

void SetProperties(SmsConn, SmPointer, int count, SmProp** props) {
  for (int i = 0; i < count; ++i) {
    if (std::strcmp(props[i]->name, SmRestartStyleHint) == 0 && props[i]->num_vals == 1 &&
        props[i]->vals[0].length >= 1) {
      Say("hint " + std::to_string(*static_cast<unsigned char*>(props[i]->vals[0].value)));
    }
    SmFreeProperty(props[i]);
  }
  std::free(props);
}

void DeleteProperties(SmsConn, SmPointer, int count, char** names) {
  for (int i = 0; i < count; ++i) std::free(names[i]);
  std::free(names);
}

void GetProperties(SmsConn conn, SmPointer) {
  SmsReturnProperties(conn, 0, nullptr);
}

Status NewClient(SmsConn, SmPointer, unsigned long* mask, SmsCallbacks* callbacks, char**) {
  *mask = 0;
  *mask |= SmsRegisterClientProcMask;
  callbacks->register_client.callback = RegisterClient;
  *mask |= SmsInteractRequestProcMask;
  callbacks->interact_request.callback = InteractRequest;
  *mask |= SmsInteractDoneProcMask;
  callbacks->interact_done.callback = InteractDone;
  *mask |= SmsSaveYourselfRequestProcMask;
  callbacks->save_yourself_request.callback = SaveYourselfRequest;
  *mask |= SmsSaveYourselfP2RequestProcMask;
  callbacks->save_yourself_phase2_request.callback = SaveYourselfPhase2Request;
  *mask |= SmsSaveYourselfDoneProcMask;
  callbacks->save_yourself_done.callback = SaveYourselfDone;
  *mask |= SmsCloseConnectionProcMask;
  callbacks->close_connection.callback = CloseConnection;
  *mask |= SmsSetPropertiesProcMask;
  callbacks->set_properties.callback = SetProperties;
  *mask |= SmsDeletePropertiesProcMask;
  callbacks->delete_properties.callback = DeleteProperties;
  *mask |= SmsGetPropertiesProcMask;
  callbacks->get_properties.callback = GetProperties;
  return 1;
}

bool Command(const std::string& line) {
  if (line == "quit") return false;
  if (g_client == nullptr) {
    Say("no-client");
  } else if (line == "save") {
    SmsSaveYourself(g_client, SmSaveBoth, True, SmInteractStyleAny, False);
  } else if (line == "cancel") {
    SmsShutdownCancelled(g_client);
  } else if (line == "die") {
    SmsDie(g_client);
  }
  if (g_connection != nullptr) IceFlush(g_connection);
  return true;
}

}  // namespace

int main() {
  char error[256] = "";
  if (!SmsInitialize(const_cast<char*>("quillaro-test"), const_cast<char*>("1.0"), NewClient,
                     nullptr, LocalHost, sizeof error, error)) {
    std::fprintf(stderr, "xsmp_manager: %s\n", error);
    return 1;
  }
  int count = 0;
  IceListenObj* listeners = nullptr;
  if (!IceListenForConnections(&count, &listeners, sizeof error, error)) {
    std::fprintf(stderr, "xsmp_manager: %s\n", error);
    return 1;
  }
  std::vector<IceListenObj> local;
  for (int i = 0; i < count; ++i) {
    char* id = IceGetListenConnectionString(listeners[i]);
    if (IsLocal(id)) {
      IceSetHostBasedAuthProc(listeners[i], LocalHost);
      local.push_back(listeners[i]);
    }
    std::free(id);
  }
  if (local.empty()) {
    std::fprintf(stderr, "xsmp_manager: no local socket to listen on\n");
    return 1;
  }
  char* address = IceComposeNetworkIdList(static_cast<int>(local.size()), local.data());
  Say(std::string("SESSION_MANAGER=") + address);
  std::free(address);
  const int listening = static_cast<int>(local.size());

  std::string input;
  for (;;) {
    std::vector<pollfd> fds;
    fds.push_back({STDIN_FILENO, POLLIN, 0});
    for (IceListenObj listener : local) {
      fds.push_back({IceGetListenConnectionNumber(listener), POLLIN, 0});
    }
    if (g_connection != nullptr) fds.push_back({IceConnectionNumber(g_connection), POLLIN, 0});
    if (poll(fds.data(), fds.size(), -1) < 0) continue;

    if ((fds[0].revents & (POLLIN | POLLHUP)) != 0) {
      char buffer[256];
      const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
      if (got <= 0) break;
      input.append(buffer, static_cast<std::size_t>(got));
      for (std::size_t end; (end = input.find('\n')) != std::string::npos;) {
        const std::string line = input.substr(0, end);
        input.erase(0, end + 1);
        if (!Command(line)) goto done;
      }
    }
    for (int i = 0; i < listening; ++i) {
      if ((fds[static_cast<std::size_t>(i) + 1].revents & POLLIN) == 0) continue;
      IceAcceptStatus status;
      IceConn accepted = IceAcceptConnection(local[static_cast<std::size_t>(i)], &status);
      if (accepted == nullptr) continue;
      if (g_connection != nullptr) {  // one client only
        IceCloseConnection(accepted);
        continue;
      }
      g_connection = accepted;
    }
    if (g_connection != nullptr && fds.size() > static_cast<std::size_t>(listening) + 1 &&
        (fds.back().revents & (POLLIN | POLLHUP)) != 0) {
      if (IceProcessMessages(g_connection, nullptr, nullptr) == IceProcessMessagesIOError) {
        if (g_client != nullptr) SmsCleanUp(g_client);
        g_client = nullptr;
        IceSetShutdownNegotiation(g_connection, False);
        IceCloseConnection(g_connection);
        g_connection = nullptr;
        Say("closed");
      }
    }
  }
done:
  IceFreeListenObjs(count, listeners);
  return 0;
}
