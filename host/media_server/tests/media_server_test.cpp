// The real server over real sockets: requests written by hand, so that any Host header can be sent.
#include "host/media_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <string>

#include "host/memory_commands.h"
#include "host/memory_id.h"
#include "memory_fixtures.h"

namespace host {
namespace {

struct Reply {
  int status = 0;
  std::map<std::string, std::string> headers;
  std::string body;
};

int port_of(const std::string& base) {
  const auto colon = base.find(':', 7);
  return std::stoi(base.substr(colon + 1));
}

Reply send_request(int port, const std::string& request) {
  Reply reply;
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return reply;
  }
  if (::write(fd, request.data(), request.size()) != static_cast<ssize_t>(request.size())) {
    ::close(fd);
    return reply;
  }
  std::string raw;
  char buffer[65536];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) raw.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  const auto end = raw.find("\r\n\r\n");
  if (end == std::string::npos) return reply;
  reply.status = std::stoi(raw.substr(raw.find(' ') + 1, 3));
  std::size_t line = raw.find("\r\n") + 2;
  while (line < end) {
    const auto next = raw.find("\r\n", line);
    const std::string text = raw.substr(line, next - line);
    const auto colon = text.find(':');
    std::string name = text.substr(0, colon);
    for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    reply.headers[name] = text.substr(text.find_first_not_of(' ', colon + 1));
    line = next + 2;
  }
  reply.body = raw.substr(end + 4);
  return reply;
}

std::string random_text(std::size_t size) {
  std::string text(size, '\0');
  std::uint32_t seed = 11;
  for (auto& c : text) {
    seed = seed * 1664525u + 1013904223u;
    c = static_cast<char>(seed >> 24);
  }
  return text;
}

class MediaServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = testing::small_memory("{}", "{}", {{"clip.mp4", video_}, {"a b.jpg", "jpeg"}});
    const auto path = dir_.path() / "m.kivora";
    testing::write_file(path, file_);
    ASSERT_TRUE(open_kivora_path(*opened_, path.string()).ok());
    auto server = MediaServer::start(opened_);
    ASSERT_TRUE(server.ok()) << server.error();
    server_ = std::move(server).value();
    port_ = port_of(server_->base_url());
    prefix_ = server_->base_url().substr(server_->base_url().find('/', 7)) + memory_id(file_) + "/";
  }
  Reply ask(const std::string& method, const std::string& path, const std::string& extra = {},
            std::optional<std::string> host = std::nullopt) {
    const std::string host_line = "Host: " + host.value_or("127.0.0.1:" + std::to_string(port_)) + "\r\n";
    return send_request(port_, method + " " + path + " HTTP/1.1\r\n" + host_line + extra + "Connection: close\r\n\r\n");
  }

  testing::TestKeyEnv key_;
  testing::TempDir dir_;
  std::shared_ptr<Opened> opened_ = std::make_shared<Opened>();
  const std::string video_ = random_text(3'000'000);
  kivora::Bytes file_;
  std::unique_ptr<MediaServer> server_;
  int port_ = 0;
  std::string prefix_;
};

TEST_F(MediaServerTest, ListensOnLoopbackUnderASecret) {
  EXPECT_TRUE(server_->base_url().starts_with("http://127.0.0.1:"));
  const std::string secret = prefix_.substr(1, prefix_.find('/', 1) - 1);
  EXPECT_EQ(secret.size(), 32u);
  auto other = MediaServer::start(opened_);
  ASSERT_TRUE(other.ok());
  EXPECT_NE((*other)->base_url(), server_->base_url());
}

TEST_F(MediaServerTest, ServesWholeFilesAndRanges) {
  Reply whole = ask("GET", prefix_ + "clip.mp4");
  EXPECT_EQ(whole.status, 200);
  EXPECT_EQ(whole.headers["content-type"], "video/mp4");
  EXPECT_EQ(whole.headers["accept-ranges"], "bytes");
  EXPECT_EQ(whole.headers["content-length"], "3000000");
  EXPECT_TRUE(whole.body == video_);

  Reply part = ask("GET", prefix_ + "clip.mp4", "Range: bytes=1000000-2100000\r\n");
  EXPECT_EQ(part.status, 206);
  EXPECT_EQ(part.headers["content-range"], "bytes 1000000-2100000/3000000");
  EXPECT_TRUE(part.body == video_.substr(1'000'000, 1'100'001));

  Reply tail = ask("GET", prefix_ + "clip.mp4", "Range: bytes=-10\r\n");
  EXPECT_EQ(tail.status, 206);
  EXPECT_EQ(tail.body, video_.substr(video_.size() - 10));

  Reply past = ask("GET", prefix_ + "clip.mp4", "Range: bytes=3000000-\r\n");
  EXPECT_EQ(past.status, 416);
  EXPECT_EQ(past.headers["content-range"], "bytes */3000000");

  Reply head = ask("HEAD", prefix_ + "a%20b.jpg");
  EXPECT_EQ(head.status, 200);
  EXPECT_EQ(head.headers["content-type"], "image/jpeg");
  EXPECT_EQ(head.headers["content-length"], "4");
  EXPECT_EQ(head.body, "");
  EXPECT_EQ(ask("GET", prefix_ + "a%20b.jpg").body, "jpeg");
}

TEST_F(MediaServerTest, RefusesWrongSecretsHostsAndClosedMemories) {
  const std::string rest = prefix_.substr(prefix_.find('/', 1));
  EXPECT_EQ(ask("GET", "/0123456789abcdef0123456789abcdef" + rest + "clip.mp4").status, 404);
  EXPECT_EQ(ask("GET", rest + "clip.mp4").status, 404);
  Reply rebound = ask("GET", prefix_ + "clip.mp4", {}, "attacker.example:" + std::to_string(port_));
  EXPECT_EQ(rebound.status, 403);
  EXPECT_EQ(rebound.body, "");
  EXPECT_EQ(ask("POST", prefix_ + "clip.mp4").status, 405);
  close_kivora(*opened_, memory_id(file_));
  EXPECT_EQ(ask("GET", prefix_ + "clip.mp4").status, 404);
}

}  // namespace
}  // namespace host
