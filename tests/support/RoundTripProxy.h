#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <string>
#include <thread>
#include <vector>

// A TCP forwarder on 127.0.0.1 to a server's port, for measuring a desk across a slow network: every
// byte waits half of a round trip in either direction, and a reply from the server after bytes from
// the program counts one round trip (a new connection counts one more for the TCP handshake, and its
// first reply comes a whole round trip later, as the handshake would make it).
class RoundTripProxy
{
public:
    // Throws std::runtime_error when it cannot listen.
    explicit RoundTripProxy(int serverPort);
    ~RoundTripProxy();
    RoundTripProxy(const RoundTripProxy &) = delete;
    RoundTripProxy &operator=(const RoundTripProxy &) = delete;

    int port() const { return m_port; }
    void setRoundTripMs(int ms) { m_halfUs = ms * 500; }
    long roundTrips() const { return m_roundTrips; }

private:
    using Clock = std::chrono::steady_clock;
    struct Chunk
    {
        Clock::time_point due;
        std::string bytes; // empty: the sender closed
    };
    struct Link
    {
        int client = -1;
        int server = -1;
        std::deque<Chunk> up, down;
        bool programSpoke = false;
        bool greeted = false;
        bool upClosed = false, downClosed = false;
    };
    void accept();
    void loop();

    int m_serverPort;
    int m_listen = -1;
    int m_port = 0;
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_halfUs{0};
    std::atomic<long> m_roundTrips{0};
    std::vector<Link> m_links;
    std::thread m_thread;
};
