// Pin action of the game scene, measured the way a bowler would judge it: seeded throws of a few
// kinds into freshly stood racks of assets/scenes/1.json, and a table of strike rate, mean pins,
// split rate and pins out of bounds per kind; then racks stood awake and left alone (none may fall
// by itself) and whole games of the computer opponent's throws (its mean score should be a human
// one). The 1000-per-row run takes about two and a half minutes with --jobs 4.
//
//   pin_action_bench [--throws N] [--racks N] [--games N] [--seed N] [--jobs N] [--rows abcdef] [--scene FILE]
//
// Defaults: 1000 throws per row, 1000 idle racks, 200 games, seed 1, one worker process per core
// but one, every row, the shipped scene. Work is cut into chunks, each simulated in a world built
// afresh with its own seed, so the figures depend on the seed only, not on the number of workers.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "lane_rig.hpp"

namespace {

using pinrova::LaneRig;
using pinrova::ShotResult;

struct Options {
  int throws = 1000;
  int racks = 1000;
  int games = 200;
  unsigned long long seed = 1;
  int jobs = std::max(1, static_cast<int>(std::thread::hardware_concurrency()) - 1);
  std::string rows = "abcdef";
  std::string scene = std::string(PINROVA_SOURCE_DIR) + "/assets/scenes/1.json";
};

constexpr int kThrowsPerChunk = 25;
constexpr int kRacksPerChunk = 50;
constexpr int kGamesPerChunk = 5;
constexpr float kNearStartZ = 70.0f;  // 16 units short of the head pin: arrives at about the speed it is given

float uniform(std::mt19937_64& random, float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); }

struct Throw {
  glm::vec3 start;
  glm::vec3 velocity;
};

// The computer's ball: a first ball anywhere in x = -1..1, a second one at the lowest-numbered
// standing pin; a slight drift and a whole forward speed of 50-69, from the ball's start.
Throw computerThrow(const LaneRig& rig, std::mt19937_64& random, bool secondBall) {
  glm::vec3 start = rig.ballStart();
  start.x = uniform(random, -1.0f, 1.0f);
  if (secondBall) {
    for (int i = 0; i < 10; ++i) {
      if (!rig.fallen()[static_cast<std::size_t>(i)]) {
        start.x = rig.pinSpot(i).x;
        break;
      }
    }
  }
  const float drift = uniform(random, -0.6f, 0.6f);
  const int speed = std::uniform_int_distribution<int>(50, 69)(random);
  return {start, {drift, 0.0f, static_cast<float>(speed)}};
}

// A straight ball at x in [lo, hi] (or its mirror), 35-45 units/s when it reaches the pins.
Throw straightThrow(const LaneRig& rig, std::mt19937_64& random, float lo, float hi, bool bothSides) {
  glm::vec3 start = rig.ballStart();
  start.z = kNearStartZ;
  start.x = uniform(random, lo, hi);
  if (bothSides && random() % 2 == 0) start.x = -start.x;
  return {start, {0.0f, 0.0f, uniform(random, 35.0f, 45.0f)}};
}

struct Row {
  char key;
  const char* name;
  bool scatter;
  std::function<Throw(const LaneRig&, std::mt19937_64&)> make;
};

const std::vector<Row>& rows() {
  static const std::vector<Row> table = {
      {'a', "pocket |x| 0.4-1.5, 35-45, scatter", true,
       [](const LaneRig& r, std::mt19937_64& g) { return straightThrow(r, g, 0.4f, 1.5f, true); }},
      {'b', "pocket |x| 0.4-1.5, 35-45, no scatter", false,
       [](const LaneRig& r, std::mt19937_64& g) { return straightThrow(r, g, 0.4f, 1.5f, true); }},
      {'c', "head-on |x| < 0.2, 35-45", true,
       [](const LaneRig& r, std::mt19937_64& g) { return straightThrow(r, g, -0.2f, 0.2f, false); }},
      {'d', "light |x| 1.6-2.4, 35-45", true,
       [](const LaneRig& r, std::mt19937_64& g) { return straightThrow(r, g, 1.6f, 2.4f, true); }},
      {'e', "computer's first balls", true,
       [](const LaneRig& r, std::mt19937_64& g) { return computerThrow(r, g, false); }},
  };
  return table;
}

// What one chunk of work found; plain data, sent from a worker to the parent through a pipe.
struct Tally {
  char kind = 0;  // a row's key, 'r' idle racks, 'g' games
  int n = 0;
  int strikes = 0, splits = 0, outOfBounds = 0, scattered = 0, noEnd = 0, hits = 0;
  long pins = 0;
  double absXSum = 0.0, speedSum = 0.0;
  std::array<int, 10> leftStanding{};
  int racksFalling = 0, pinsFalling = 0;
  long gameTotal = 0;
  int gameLo = 301, gameHi = -1;

  void add(const Tally& o) {
    n += o.n;
    strikes += o.strikes;
    splits += o.splits;
    outOfBounds += o.outOfBounds;
    scattered += o.scattered;
    noEnd += o.noEnd;
    hits += o.hits;
    pins += o.pins;
    absXSum += o.absXSum;
    speedSum += o.speedSum;
    for (std::size_t i = 0; i < 10; ++i) leftStanding[i] += o.leftStanding[i];
    racksFalling += o.racksFalling;
    pinsFalling += o.pinsFalling;
    gameTotal += o.gameTotal;
    gameLo = std::min(gameLo, o.gameLo);
    gameHi = std::max(gameHi, o.gameHi);
  }
  void count(const ShotResult& r) {
    ++n;
    strikes += r.strike ? 1 : 0;
    splits += r.split ? 1 : 0;
    pins += r.pinsDown;
    outOfBounds += r.outOfBounds;
    scattered += r.scattered ? 1 : 0;
    noEnd += r.reachedEnd ? 0 : 1;
    if (r.hit) {
      ++hits;
      absXSum += std::abs(r.xAtFirstHit);
    }
    speedSum += r.speedOnDeck;
    for (std::size_t i = 0; i < 10; ++i) leftStanding[i] += r.down[i] ? 0 : 1;
  }
};

// Ten-pin score of one game from its balls in order.
int gameScore(const std::vector<int>& balls) {
  int score = 0;
  std::size_t b = 0;
  auto at = [&](std::size_t i) { return i < balls.size() ? balls[i] : 0; };
  for (int frame = 0; frame < 10 && b < balls.size(); ++frame) {
    if (at(b) == 10) {
      score += 10 + at(b + 1) + at(b + 2);
      b += 1;
    } else if (at(b) + at(b + 1) == 10) {
      score += 10 + at(b + 2);
      b += 2;
    } else {
      score += at(b) + at(b + 1);
      b += 2;
    }
  }
  return score;
}

// One computer game: ten frames, the tenth with its bonus balls, racks stood as the match stands them.
int computerGame(LaneRig& rig, std::mt19937_64& random, Tally& tally) {
  std::vector<int> balls;
  auto ball = [&](bool second) {
    int before = 0;
    if (second) {
      for (bool d : rig.fallen()) before += d ? 1 : 0;
      rig.clearFallenPins();
    }
    const Throw t = computerThrow(rig, random, second);
    const ShotResult r = rig.roll(t.start, t.velocity, true, random);
    tally.outOfBounds += r.outOfBounds;
    return r.pinsDown - before;
  };
  for (int frame = 0; frame < 9; ++frame) {
    rig.standRack();
    const int first = ball(false);
    balls.push_back(first);
    if (first < 10) balls.push_back(ball(true));
  }
  // The tenth: a strike or a spare earns fresh racks for the bonus balls.
  rig.standRack();
  const int first = ball(false);
  balls.push_back(first);
  if (first == 10) {
    rig.standRack();
    const int second = ball(false);
    balls.push_back(second);
    if (second == 10) rig.standRack();
    balls.push_back(ball(second != 10));
  } else {
    const int second = ball(true);
    balls.push_back(second);
    if (first + second == 10) {
      rig.standRack();
      balls.push_back(ball(false));
    }
  }
  return gameScore(balls);
}

struct Job {
  char kind;
  int chunk;
  int count;
};

Tally runJob(const Options& options, const Job& job) {
  LaneRig rig(options.scene);
  std::mt19937_64 random(options.seed * 1000003ull + static_cast<unsigned long long>(job.kind) * 7919ull +
                         static_cast<unsigned long long>(job.chunk));
  Tally tally;
  tally.kind = job.kind;
  if (job.kind == 'r') {
    for (int i = 0; i < job.count; ++i) {
      // Awake: a rack stood asleep cannot fall, so this is the harder case of the scene's first rack.
      rig.standRack();
      rig.wakePins();
      const int fell = rig.idle(10.0);
      ++tally.n;
      tally.racksFalling += fell > 0 ? 1 : 0;
      tally.pinsFalling += fell;
    }
  } else if (job.kind == 'g') {
    for (int i = 0; i < job.count; ++i) {
      const int s = computerGame(rig, random, tally);
      ++tally.n;
      tally.gameTotal += s;
      tally.gameLo = std::min(tally.gameLo, s);
      tally.gameHi = std::max(tally.gameHi, s);
    }
  } else {
    const Row& row = *std::find_if(rows().begin(), rows().end(), [&](const Row& r) { return r.key == job.kind; });
    for (int i = 0; i < job.count; ++i) {
      rig.standRack();
      const Throw t = row.make(rig, random);
      tally.count(rig.roll(t.start, t.velocity, row.scatter, random));
    }
  }
  return tally;
}

std::vector<Job> plan(const Options& options) {
  std::vector<Job> jobs;
  auto cut = [&](char kind, int total, int per) {
    for (int chunk = 0, done = 0; done < total; ++chunk, done += per) jobs.push_back({kind, chunk, std::min(per, total - done)});
  };
  for (const Row& row : rows()) {
    if (options.rows.find(row.key) != std::string::npos) cut(row.key, options.throws, kThrowsPerChunk);
  }
  if (options.rows.find('f') != std::string::npos) {
    cut('r', options.racks, kRacksPerChunk);
    cut('g', options.games, kGamesPerChunk);
  }
  return jobs;
}

// Runs the jobs in worker processes (job j on worker j mod N) and gathers their tallies.
std::map<char, Tally> runAll(const Options& options, const std::vector<Job>& jobs) {
  const int workers = std::max(1, std::min(options.jobs, static_cast<int>(jobs.size())));
  std::vector<int> reads;
  std::vector<pid_t> children;
  for (int w = 0; w < workers; ++w) {
    int fds[2];
    if (pipe(fds) != 0) std::exit(1);
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      for (std::size_t j = static_cast<std::size_t>(w); j < jobs.size(); j += static_cast<std::size_t>(workers)) {
        const Tally t = runJob(options, jobs[j]);
        if (write(fds[1], &t, sizeof t) != static_cast<ssize_t>(sizeof t)) _exit(1);
      }
      _exit(0);
    }
    close(fds[1]);
    reads.push_back(fds[0]);
    children.push_back(pid);
  }
  std::map<char, Tally> totals;
  for (int fd : reads) {
    Tally t;
    while (read(fd, &t, sizeof t) == static_cast<ssize_t>(sizeof t)) {
      totals[t.kind].kind = t.kind;
      totals[t.kind].add(t);
    }
    close(fd);
  }
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "a worker failed\n");
      std::exit(1);
    }
  }
  return totals;
}

// The pins left standing most often, e.g. "10 31%, 7 12%".
std::string usualLeaves(const Tally& t) {
  std::array<int, 10> order{};
  for (int i = 0; i < 10; ++i) order[static_cast<std::size_t>(i)] = i;
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    return t.leftStanding[static_cast<std::size_t>(a)] > t.leftStanding[static_cast<std::size_t>(b)];
  });
  std::string out;
  for (int k = 0; k < 3; ++k) {
    const int pin = order[static_cast<std::size_t>(k)];
    const int times = t.leftStanding[static_cast<std::size_t>(pin)];
    if (times == 0) break;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%d:%.0f%%", out.empty() ? "" : " ", pin + 1, 100.0 * times / std::max(1, t.n));
    out += buf;
  }
  return out;
}

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; i += 2) {
    const std::string key = argv[i];
    if (i + 1 >= argc) {
      std::fprintf(stderr, "%s needs a value\n", key.c_str());
      std::exit(2);
    }
    const std::string value = argv[i + 1];
    if (key == "--throws") o.throws = std::atoi(value.c_str());
    else if (key == "--racks") o.racks = std::atoi(value.c_str());
    else if (key == "--games") o.games = std::atoi(value.c_str());
    else if (key == "--seed") o.seed = std::strtoull(value.c_str(), nullptr, 10);
    else if (key == "--jobs") o.jobs = std::atoi(value.c_str());
    else if (key == "--rows") o.rows = value;
    else if (key == "--scene") o.scene = value;
    else {
      std::fprintf(stderr, "unknown option %s\n", key.c_str());
      std::exit(2);
    }
  }
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parse(argc, argv);
  const auto t0 = std::chrono::steady_clock::now();
  const std::map<char, Tally> totals = runAll(options, plan(options));

  std::printf("| %-38s | %5s | %7s | %5s | %6s | %3s | %7s | %6s | %6s | %-22s |\n", "throws", "n", "strikes", "pins",
              "splits", "out", "scatter", "|x|hit", "v deck", "left standing most");
  std::printf("|%s|-------|---------|-------|--------|-----|---------|--------|--------|------------------------|\n",
              std::string(40, '-').c_str());
  for (const Row& row : rows()) {
    auto it = totals.find(row.key);
    if (it == totals.end()) continue;
    const Tally& t = it->second;
    const double n = std::max(1, t.n), hits = std::max(1, t.hits);
    std::printf("| %-38s | %5d | %5.1f %% | %5.2f | %4.1f %% | %3d | %5.1f %% | %6.2f | %6.1f | %-22s |\n", row.name, t.n,
                100.0 * t.strikes / n, static_cast<double>(t.pins) / n, 100.0 * t.splits / n, t.outOfBounds,
                100.0 * t.scattered / n, t.absXSum / hits, t.speedSum / n, usualLeaves(t).c_str());
    if (t.noEnd > 0) std::printf("|   (%d balls never reached the end trigger)\n", t.noEnd);
  }
  if (auto it = totals.find('r'); it != totals.end()) {
    std::printf("\nracks stood awake and left alone for 10 s: %d, fell by themselves: %d (%d pins)\n", it->second.n,
                it->second.racksFalling, it->second.pinsFalling);
  }
  if (auto it = totals.find('g'); it != totals.end()) {
    const Tally& g = it->second;
    std::printf("computer games: %d, mean score %.1f (lowest %d, highest %d), pins out of bounds %d\n", g.n,
                static_cast<double>(g.gameTotal) / std::max(1, g.n), g.gameLo, g.gameHi, g.outOfBounds);
  }
  std::printf("\n%.1f s with %d worker processes, seed %llu\n",
              std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), options.jobs, options.seed);
  return 0;
}
