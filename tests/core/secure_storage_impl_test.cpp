#include "core/storage/secure_storage_impl.h"

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QtGlobal>

#include "core/support/block_on.h"

namespace voltaro {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const std::string kKey(kJwtTokenKey);

// The message of the SecureStorageError that `task` ends with; fails the test when it ends
// otherwise.
template <typename T>
std::string errorOf(QCoro::Task<T> task) {
  try {
    blockOn(std::move(task));
  } catch (const SecureStorageError& e) {
    return e.what();
  }
  ADD_FAILURE() << "the operation did not fail";
  return {};
}

// Every operation of a store, by name, each returning the error it ends with.
struct Operation {
  std::string name;
  std::function<std::string()> error;
};
std::vector<Operation> everyOperation(SecureStorageImpl* store) {
  return {
      {"read", [store] { return errorOf(store->read(kKey)); }},
      {"write", [store] { return errorOf(store->write(kKey, "eyJ.secret-value.sig")); }},
      {"remove", [store] { return errorOf(store->remove(kKey)); }},
      {"deleteAll", [store] { return errorOf(store->deleteAll()); }},
  };
}

// Runs against a throwaway Secret Service (gnome-keyring in a temporary home on a private bus):
// ctest starts this suite through scripts/with-secret-service.sh. Run directly, it would
// delete the program's entries in the user's own keyring, so it refuses to.
TEST(SecureStorageOnSecretService, StoresReplacesAndDeletesEntries) {
  if (!qEnvironmentVariableIsSet("VOLTARO_THROWAWAY_SECRET_SERVICE")) {
    GTEST_SKIP() << "needs scripts/with-secret-service.sh";
  }
  SecureStorageImpl store;
  const std::string neverWritten = "voltaro-test-never-written";

  blockOn(store.write(kKey, "first"));
  EXPECT_EQ(blockOn(store.read(kKey)), "first");

  // Replacing keeps every byte: non-ASCII, an embedded NUL, a byte that is not UTF-8. A second
  // store object reads it, so the value came from the platform store, not from this object.
  const std::string token = std::string("eyJ\xc3\xa4.") + '\0' + "\xff.sig";
  blockOn(store.write(kKey, token));
  SecureStorageImpl other;
  EXPECT_EQ(blockOn(other.read(kKey)), token);

  blockOn(store.remove(kKey));
  EXPECT_EQ(blockOn(store.read(kKey)), std::nullopt);

  EXPECT_NO_THROW(blockOn(store.remove(neverWritten)));
  EXPECT_EQ(blockOn(store.read(neverWritten)), std::nullopt);

  blockOn(store.write(kKey, "again"));
  blockOn(store.deleteAll());
  EXPECT_EQ(blockOn(store.read(kKey)), std::nullopt);
}

// With no session bus at all, every operation fails at once with the store's own error, not
// by running into the timeout.
TEST(SecureStorageWithoutService, EveryOperationFailsWithTheStoresError) {
  // Set before this process first connects to the session bus.
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/voltaro-test-bus");
  SecureStorageImpl store;
  for (const auto& op : everyOperation(&store)) {
    SCOPED_TRACE(op.name);
    const std::string error = op.error();
    EXPECT_THAT(error, HasSubstr("the secure store"));
    EXPECT_THAT(error, Not(HasSubstr("did not answer")));
    EXPECT_THAT(error, Not(HasSubstr("secret-value")));
  }
}

// A Secret Service that takes every call and never answers, as a hung daemon would.
class SilentSecretService final : public QDBusVirtualObject {
 public:
  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage&, const QDBusConnection&) override { return true; }
};

// Claims the Secret Service's name on the bus, so it needs a private session bus: ctest runs
// this suite under dbus-run-session.
TEST(SecureStorageOnStalledService, EveryOperationEndsAtTheTimeout) {
  if (!qEnvironmentVariableIsSet("VOLTARO_PRIVATE_SESSION_BUS")) {
    GTEST_SKIP() << "needs a private session bus (dbus-run-session)";
  }
  SilentSecretService service;
  QDBusConnection bus = QDBusConnection::sessionBus();
  ASSERT_TRUE(bus.registerVirtualObject("/", &service, QDBusConnection::SubPath));
  ASSERT_TRUE(bus.registerService("org.freedesktop.secrets"));

  SecureStorageImpl store(std::chrono::milliseconds(300));
  for (const auto& op : everyOperation(&store)) {
    SCOPED_TRACE(op.name);
    EXPECT_THAT(op.error(), HasSubstr("did not answer within 300 ms"));
  }
}

}  // namespace
}  // namespace voltaro
