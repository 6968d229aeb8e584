#pragma once
// A line on which units come one after the other, as a technician swaps cables: a unit that was
// let go (its reset) or that hung up is unplugged, its memory kept, and two seconds later the
// next one is plugged in. Faults of the k-th unit come from faults[k].

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "sim/PtyUnit.h"

class UnitBench {
 public:
  UnitBench(const std::string& link, std::vector<sim::Faults> faults)
      : link_(link), faults_(std::move(faults)) {
    sim::UnitConfig config;
    config.faults = faults_[0];
    unit_ = std::make_unique<sim::PtyUnit>(config);
    unit_->loadImage(KX2_SOURCE_DIR "/etc/sample-unit.bin");
    unit_->start();
    std::filesystem::create_symlink(unit_->slavePath(), link_);
    hands_ = std::thread([this] { Swap(); });
  }
  ~UnitBench() {
    done_ = true;
    if (hands_.joinable()) hands_.join();
  }
  // The memory of each unit as it left the line, once the last one has.
  std::vector<sim::Bytes> Memories() {
    for (int i = 0; i < 300 && !finished_; ++i) usleep(50'000);
    done_ = true;
    hands_.join();
    return memories_;
  }

 private:
  void Swap() {
    for (size_t k = 0; k < faults_.size() && !done_; ++k) {
      // Let go after a reset, or when the line hung up.
      while (!done_ && unit_->withUnit([](sim::Kx2Simulator& u) { return u.resets(); }) == 0 &&
             !unit_->hungUp())
        usleep(20'000);
      if (done_) return;
      unit_->unplug();
      memories_.push_back(unit_->memory());
      if (unit_->hungUp()) {
        // A dropped line comes back as a new terminal at once: the old one's number is free for
        // any other program's terminal, and the link must not lead there.
        std::filesystem::remove(link_);
        unit_->stop();
        unit_->start();
        std::filesystem::create_symlink(unit_->slavePath(), link_);
      }
      usleep(2'000'000);  // a cable swap: longer than one look at the line
      if (k + 1 == faults_.size()) break;
      sim::UnitConfig config;
      config.faults = faults_[k + 1];
      unit_->plugIn(config, KX2_SOURCE_DIR "/etc/sample-unit.bin");
    }
    finished_ = true;
  }

  std::string link_;
  std::vector<sim::Faults> faults_;
  std::unique_ptr<sim::PtyUnit> unit_;
  std::vector<sim::Bytes> memories_;
  std::atomic<bool> done_{false};
  std::atomic<bool> finished_{false};
  std::thread hands_;
};
