#pragma once
// A plain TCP connection to a server on loopback, for requests no HTTP client would send:
// broken framing, endless bodies, heads sent a line at a time, connections left idle.
#include <chrono>
#include <string>

namespace brenvik::server::testing {

class RawConnection {
public:
    // Connects to 127.0.0.1:port from the loopback address `from` (127.0.0.2 stands for
    // another client); connected() is false when that failed.
    explicit RawConnection(int port, const std::string& from = "127.0.0.1");
    ~RawConnection();
    RawConnection(RawConnection&& other) noexcept;
    RawConnection& operator=(RawConnection&& other) noexcept;
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return fd_ >= 0; }
    // False once the server has closed or reset the connection.
    bool Send(const std::string& bytes);
    // What arrives until the server closes the connection or `wait` passes.
    std::string ReadUntilClosed(std::chrono::milliseconds wait);
    // What arrives until `text` has been seen, the connection closes or `wait` passes.
    std::string ReadUntil(const std::string& text, std::chrono::milliseconds wait);
    // False once the server has closed or reset the connection; never waits.
    bool StillOpen();
    // True when the server closed (or reset) the connection within `wait`.
    bool ClosedWithin(std::chrono::milliseconds wait);

private:
    int fd_ = -1;
    bool closed_ = false;
};

// The status of the first answer in raw bytes, or 0.
int StatusOf(const std::string& answer);

}  // namespace brenvik::server::testing
