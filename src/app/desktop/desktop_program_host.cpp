/*
 * Runs the simulated host activity for as long as the program needs it. start() turns the
 * program's settings into the host's own, creates the host, then publishes it through the host
 * bridge and two dump sections. command() drives that host from scenario words and answers with an
 * empty string or a message saying what stood in the way. stop() undoes the publishing before it
 * destroys the host.
 */
#include "app/desktop/desktop_program_host.h"

#include "app/dump_registry.h"
#include "app/host_dialog.h"
#include "host/host_bridge.h"

namespace hexpop {

void DesktopProgramHost::start(const Settings& s) {
  DesktopHost::Settings d;
  d.videoReady = s.videoReady;
  d.dataDir = s.dataDir;
  d.dialogs = s.dialogsAnswerNo ? DesktopHost::DialogAnswer::No : DesktopHost::DialogAnswer::Ask;
  d.answered = s.answered;
  d.ask = [](const std::string& title, const std::string& message, std::function<void()> onYes,
             std::function<void()> onNo) { askInGame(title, message, std::move(onYes), std::move(onNo)); };
  host_ = std::make_unique<DesktopHost>(d);
  setHostBridge(host_.get());
  // The dump sections capture this raw pointer, so they must not outlive host_.
  DesktopHost* host = host_.get();
  DumpRegistry::add("hostCalls", [host] { return host->callsValue(); });
  DumpRegistry::add("host", [host] { return host->stateValue(); });
}

void DesktopProgramHost::askExit() {
  if (host_) host_->askExit();
}

// A missing argument makes at() throw, and stoi throws on a code that is not a number.
std::string DesktopProgramHost::command(const std::vector<std::string>& a) {
  if (!host_) return "the host has not started";
  DesktopHost& host = *host_;
  const std::string& what = a.at(0);
  if (what == "video") {
    host.setVideoReady(a.at(1) == "on");
  } else if (what == "reward") {
    host.giveReward(std::stoi(a.at(1)));
  } else if (what == "showvideo") {
    if (!host.playVideo(std::stoi(a.at(1))))
      return host.isVideoReady() ? "a video is already showing" : "no video is ready (host video on)";
  } else if (what == "answer") {
    // "ask" shows the dialogs as a player meets them.
    const std::string& how = a.at(1);
    host.setDialogAnswer(how == "yes"   ? DesktopHost::DialogAnswer::Yes
                         : how == "ask" ? DesktopHost::DialogAnswer::Ask
                                        : DesktopHost::DialogAnswer::No);
  }
  return "";
}

// Sections and bridge go first, since they still point at the host that reset() destroys.
void DesktopProgramHost::stop() {
  DumpRegistry::remove("hostCalls");
  DumpRegistry::remove("host");
  setHostBridge(nullptr);
  host_.reset();
}

}  // namespace hexpop
