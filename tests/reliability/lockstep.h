#pragma once

// Several processes doing the same thing at the same moment: each is a forked child that runs
// one round each time the test releases all of them together, and answers one character per
// round through a pipe.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace reliability {

// What a process does in one round, answering one character.
using Round = std::function<char(int round)>;
// Run in the child before its first round: what it does each round, or an empty function when
// it cannot start (the child then ends with status 3).
using Start = std::function<Round(int process)>;

namespace detail {

struct Pipes {
    int to_child[2] = {-1, -1};
    int to_parent[2] = {-1, -1};
};

inline bool send(int fd, char c) {
    return ::write(fd, &c, 1) == 1;
}
inline bool receive(int fd, char& c) {
    return ::read(fd, &c, 1) == 1;
}

}  // namespace detail

// Runs `processes` children for `rounds` rounds, each round released to all of them at once
// after all answered the one before. Answers answers[round][process]; fewer rounds when a child
// stopped answering (reported as a test failure), as is a child that did not end with status 0.
inline std::vector<std::string> run_in_lockstep(int processes, int rounds, const Start& start) {
    std::vector<detail::Pipes> pipes(static_cast<size_t>(processes));
    std::vector<pid_t> pids;
    for (int p = 0; p < processes; ++p) {
        detail::Pipes& ch = pipes[static_cast<size_t>(p)];
        if (::pipe(ch.to_child) != 0 || ::pipe(ch.to_parent) != 0) {
            ADD_FAILURE() << "no pipe";
            break;
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(ch.to_child[1]);
            ::close(ch.to_parent[0]);
            {
                Round round = start(p);
                if (!round) ::_exit(3);
                detail::send(ch.to_parent[1], 'r');
                char go = 0;
                for (int r = 0; detail::receive(ch.to_child[0], go) && go == 'g'; ++r)
                    detail::send(ch.to_parent[1], round(r));
            }
            ::_exit(0);
        }
        ::close(ch.to_child[0]);
        ::close(ch.to_parent[1]);
        pids.push_back(pid);
    }
    bool ok = pids.size() == pipes.size();
    for (const detail::Pipes& ch : pipes) {
        char ready = 0;
        ok = ok && detail::receive(ch.to_parent[0], ready) && ready == 'r';
    }
    std::vector<std::string> answers;
    for (int r = 0; ok && r < rounds; ++r) {
        // The barrier: every child waits for its go, and all get it together.
        for (const detail::Pipes& ch : pipes) ok = ok && detail::send(ch.to_child[1], 'g');
        std::string got(pipes.size(), '?');
        for (size_t p = 0; ok && p < pipes.size(); ++p)
            ok = detail::receive(pipes[p].to_parent[0], got[p]);
        if (ok) answers.push_back(got);
    }
    for (const detail::Pipes& ch : pipes) {
        detail::send(ch.to_child[1], 'q');
        ::close(ch.to_child[1]);
        ::close(ch.to_parent[0]);
    }
    for (pid_t p : pids) {
        int status = 0;
        ::waitpid(p, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "process " << p << " ended with status " << status;
    }
    EXPECT_TRUE(ok) << "a process stopped answering";
    return answers;
}

}  // namespace reliability
