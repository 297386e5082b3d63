/*
 * Forwards TCP between local clients and a server port, holding each chunk back by a settable
 * delay and counting round trips. A background thread runs loop. It polls the wake pipe, the
 * listener and both ends of every Link, queues what it reads with a due time through take, sends
 * what is due through deliver, and accepts new connections. Each Link has an up queue (client to
 * server) and a down queue (server to client). An empty chunk marks the sender's close and becomes
 * a half-close on the other side. Only that thread touches m_links until the destructor has joined
 * it.
 */
#include "support/RoundTripProxy.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock;

void sendAll(int fd, const std::string &bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL keeps a vanished peer from raising SIGPIPE in the test process; an error or
        // a zero-byte send drops the rest of the chunk.
        const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += size_t(n);
    }
}

// Reads what fd has into the queue, to go out at due; false when it closed.
template<class Queue> bool take(int fd, Queue &queue, Clock::time_point due)
{
    char buf[65536];
    const ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return true;
    // An orderly close (0) and a hard error both queue an empty chunk, so the close reaches the
    // other side after the same delay as the data.
    if (n <= 0) {
        queue.push_back({due, std::string()});
        return false;
    }
    queue.push_back({due, std::string(buf, size_t(n))});
    return true;
}

// Delivers what is due; true when the queue delivered its close.
template<class Queue> bool deliver(int to, Queue &queue, Clock::time_point now)
{
    while (!queue.empty() && queue.front().due <= now) {
        if (queue.front().bytes.empty()) {
            // A half-close: the far side sees end of stream while the other direction stays open;
            // anything still queued behind it is discarded.
            shutdown(to, SHUT_WR);
            queue.clear();
            return true;
        }
        sendAll(to, queue.front().bytes);
        queue.pop_front();
    }
    return false;
}
} // namespace

RoundTripProxy::RoundTripProxy(int serverPort) : m_serverPort(serverPort)
{
    m_listen = socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // Port 0 lets the kernel choose a free port, which getsockname reads back.
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(m_listen, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || listen(m_listen, 16) != 0)
        throw std::runtime_error("the proxy cannot listen");
    socklen_t len = sizeof a;
    getsockname(m_listen, reinterpret_cast<sockaddr *>(&a), &len);
    m_port = ntohs(a.sin_port);
    // The pipe lets the destructor interrupt ppoll, which otherwise waits up to 100 ms.
    if (pipe(m_wake) != 0)
        throw std::runtime_error("the proxy has no pipe");
    // Started last, so the thread sees the listener, port and pipe already set.
    m_thread = std::thread([this] { loop(); });
}

RoundTripProxy::~RoundTripProxy()
{
    m_stop = true;
    const char c = 0;
    // m_stop is set before the byte is written, so the woken loop ends at its next check.
    [[maybe_unused]] const ssize_t n = write(m_wake[1], &c, 1);
    m_thread.join();
    for (Link &l : m_links) {
        close(l.client);
        close(l.server);
    }
    close(m_listen);
    close(m_wake[0]);
    close(m_wake[1]);
}

void RoundTripProxy::accept()
{
    // The server connect blocks the loop's thread; when it fails the client is closed and sees the
    // connection drop.
    const int c = ::accept(m_listen, nullptr, nullptr);
    if (c < 0)
        return;
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(m_serverPort));
    if (::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        close(c);
        close(s);
        return;
    }
    const int on = 1;
    // TCP_NODELAY on both ends sends small writes at once, so only the proxy's own delay is
    // measured.
    setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    ++m_roundTrips; // the TCP handshake
    Link l;
    l.client = c;
    l.server = s;
    m_links.push_back(std::move(l));
}

void RoundTripProxy::loop()
{
    while (!m_stop) {
        // Index layout: 0 is the pipe, 1 the listener, and link i has its client at 2+2i and its
        // server at 3+2i. The reads below rely on m_links not changing between here and the
        // revents checks.
        std::vector<pollfd> fds{{m_wake[0], POLLIN, 0}, {m_listen, POLLIN, 0}};
        // Sleeps at most 100 ms, or less when a queued chunk falls due sooner.
        Clock::time_point next = Clock::now() + std::chrono::milliseconds(100);
        for (const Link &l : m_links) {
            // A closed direction stays in the list with no events requested, keeping the index
            // layout; POLLHUP or POLLERR can still be reported for it.
            fds.push_back({l.client, short(l.upClosed ? 0 : POLLIN), 0});
            fds.push_back({l.server, short(l.downClosed ? 0 : POLLIN), 0});
            if (!l.up.empty())
                next = std::min(next, l.up.front().due);
            if (!l.down.empty())
                next = std::min(next, l.down.front().due);
        }
        const auto wait = std::chrono::duration_cast<std::chrono::microseconds>(next - Clock::now());
        timespec ts{};
        // When a due time has already passed, ts stays zero and ppoll returns at once.
        if (wait.count() > 0) {
            ts.tv_sec = time_t(wait.count() / 1000000);
            ts.tv_nsec = long(wait.count() % 1000000) * 1000;
        }
        if (ppoll(fds.data(), fds.size(), &ts, nullptr) < 0 && errno != EINTR)
            return;
        const Clock::time_point now = Clock::now();
        // m_halfUs is read on each pass, so setRoundTripMs applies to chunks read after it;
        // setRoundTripMs(40) stores 20000, delaying each chunk 20 ms.
        const Clock::time_point due = now + std::chrono::microseconds(m_halfUs.load());
        for (size_t i = 0; i < m_links.size(); ++i) {
            Link &l = m_links[i];
            if (fds[2 + 2 * i].revents & (POLLIN | POLLHUP | POLLERR)) {
                l.programSpoke = true;
                if (!take(l.client, l.up, due))
                    l.upClosed = true;
            }
            if (fds[3 + 2 * i].revents & (POLLIN | POLLHUP | POLLERR)) {
                // Only the first server read after client bytes counts, so a reply split across
                // several reads still counts as one round trip.
                if (l.programSpoke)
                    ++m_roundTrips;
                l.programSpoke = false;
                // The greeting waits for the TCP handshake's round trip as well.
                const Clock::time_point when =
                    l.greeted ? due : due + std::chrono::microseconds(2 * m_halfUs.load());
                // At 40 ms, the greeting is due 20 + 40 = 60 ms after it was read, and later
                // replies 20 ms after.
                l.greeted = true;
                if (!take(l.server, l.down, when))
                    l.downClosed = true;
            }
        }
        for (auto it = m_links.begin(); it != m_links.end();) {
            // A direction is done once its close has been delivered, or once it has closed with
            // nothing left queued.
            const bool upDone = deliver(it->server, it->up, now) || (it->upClosed && it->up.empty());
            const bool downDone = deliver(it->client, it->down, now) || (it->downClosed && it->down.empty());
            // Both sockets are closed only when both directions have closed and drained.
            if (upDone && downDone && it->upClosed && it->downClosed) {
                close(it->client);
                close(it->server);
                it = m_links.erase(it);
            } else {
                ++it;
            }
        }
        // Accepted last, after every revents index has been used, because accept appends to
        // m_links.
        if (fds[1].revents & POLLIN)
            accept();
    }
}
