/*
 * Checks the socket client and the command line path against a real Podman service instead of
 * scripted answers. The first test to run starts the service through PodmanService::shared, and
 * the later ones use the same one, so they must leave its three containers as they are. The
 * fixture hands each test that service or skips it. Tests that go through a tool write a small
 * client script and point it at the service with DOCKER_HOST, so the machine's own engine is not
 * asked.
 */
#include "kit/widgets/dev/ContainerEngine.h"
#include "kit/widgets/dev/ContainerSocket.h"
#include "kit/widgets/dev/EngineContainerFailure.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using Outcome = kit::ContainerEngineScan::Outcome;
using State = kit::EngineContainer::State;

// Both programs are needed at these exact paths; if either isn't executable, start gives up and
// the tests are skipped.
const QString podmanTool = u"/usr/bin/podman"_s;
const QString busybox = u"/usr/bin/busybox"_s;

// A real Podman API service with its storage in a temporary folder and three created containers
// of an image imported from busybox. The sandbox may not let containers run, so nothing here
// needs one running. Made once for the suite; its absence skips the suite.
class PodmanService {
public:
    // The static is set up on the first call and kept until the program ends. A failed start is
    // stored as null, so the slow set-up isn't tried again for each test.
    static PodmanService *shared()
    {
        static std::unique_ptr<PodmanService> service = [] {
            auto made = std::make_unique<PodmanService>();
            return made->start() ? std::move(made) : nullptr;
        }();
        return service.get();
    }

    // start can fail after the process is launched, for instance when the service doesn't answer
    // in time, so this also cleans up after a half-made service.
    ~PodmanService()
    {
        if (m_service.state() != QProcess::NotRunning)
            testenv::endProcess(m_service);
    }

    QString socket() const { return m_folder + u"/podman.sock"_s; }
    QString folder() const { return m_folder; }
    // Global options, which Podman expects before the subcommand. The service and the one-off
    // commands must use the same set: with another root they would look at different storage, and
    // the service wouldn't list the containers made here.
    QStringList storage() const
    {
        return {u"--root"_s, m_folder + u"/storage"_s, u"--runroot"_s, m_folder + u"/run"_s, u"--storage-driver"_s,
                u"vfs"_s, u"--cgroup-manager"_s, u"cgroupfs"_s, u"--events-backend"_s, u"none"_s,
                u"--tmpdir"_s, m_folder + u"/tmp"_s};
    }
    QString failure() const { return m_failure; }

    // Runs one command on the shared storage and waits up to two minutes for it. True means a
    // normal exit with status 0. If the wait fails, the process is ended and neither output nor
    // the failure text is touched.
    bool podman(const QStringList &arguments, QByteArray *output = nullptr)
    {
        QProcess process;
        process.start(podmanTool, storage() + arguments);
        if (!process.waitForFinished(120000)) {
            testenv::endProcess(process);
            return false;
        }
        // The output is handed over even when the command failed, so a caller has to look at the
        // result first. Trimming removes the newline after a printed id.
        if (output)
            *output = process.readAllStandardOutput().trimmed();
        m_failure = QString::fromUtf8(process.readAllStandardError());
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

private:
    // Builds everything in the order in which it is needed: the image's files, the archive, the
    // import, the containers and finally the service. Any failed step returns false at once, and
    // shared then drops the object.
    bool start()
    {
        if (!QFileInfo(podmanTool).isExecutable() || !QFileInfo(busybox).isExecutable())
            return false;
        m_folder = testenv::freshFolder(u"pod"_s);
        const QString image = m_folder + u"/image"_s;
        // The link's target is the bare name "busybox", so it resolves next to the link inside the
        // image. An absolute path would point to a place in the test's folder that the container
        // doesn't have.
        if (!QDir().mkpath(image + u"/bin"_s) || !QFile::copy(busybox, image + u"/bin/busybox"_s) ||
            !QFile::link(u"busybox"_s, image + u"/bin/sh"_s))
            return false;
        // With -C the archive's entries start at bin/, so they land in the root of the image's
        // file system.
        if (QProcess::execute(u"/bin/tar"_s, {u"-C"_s, image, u"-cf"_s, m_folder + u"/image.tar"_s, u"bin"_s}) != 0)
            return false;
        if (!podman({u"import"_s, m_folder + u"/image.tar"_s, u"localhost/bb:1"_s}))
            return false;
        // The order web-10, web-9, Api is not the sorted one, so a listing that is merely passed
        // through fails the name check. Only web-10 has a port and a project label.
        const QList<QStringList> creations{
            {u"--name"_s, u"web-10"_s, u"-p"_s, u"127.0.0.1:18080:80"_s, u"-l"_s, u"com.docker.compose.project=shop"_s},
            {u"--name"_s, u"web-9"_s},
            // A command that does not exist: starting it fails with the engine's own words.
            {u"--name"_s, u"Api"_s, u"--entrypoint"_s, u"/no/such/program"_s}};
        for (const QStringList &creation : creations) {
            // The options go before the image name, since whatever follows the image is taken as
            // the container's command.
            if (!podman(QStringList{u"create"_s} + creation + QStringList{u"localhost/bb:1"_s, u"/bin/sh"_s}))
                return false;
        }
        // The service's error output goes straight to the test's own, where it can be read if the
        // start fails.
        m_service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // A time of 0 turns off the service's idle timeout, so it doesn't exit between two tests.
        m_service.start(podmanTool, storage() + QStringList{u"system"_s, u"service"_s, u"--time=0"_s,
                                                              u"unix://"_s + socket()});
        // The socket's file is made before the service listens on it: ready is when it answers.
        return QTest::qWaitFor(
            [this] {
                // The file check is cheap and comes first, so no exchange is tried before there is
                // a path to connect to. Getting bytes back is enough; what they say is left to the
                // tests. After 30 seconds start reports failure.
                return QFileInfo::exists(socket())
                    && kit::ContainerSocket::exchange(socket(), 5).outcome == kit::ContainerSocket::Exchange::Outcome::bytes;
            },
            30000);
    }

    // Set by start; every path the class hands out lies below it.
    QString m_folder;
    QString m_failure;
    QProcess m_service;
};

class ContainerPodman : public testing::Test {
protected:
    void SetUp() override
    {
        // Borrowed from the static in shared, so the fixture must not delete it.
        service = PodmanService::shared();
        // A skip in SetUp also keeps the test's body from running, so the bodies can use service
        // without a null check.
        if (!service)
            GTEST_SKIP() << "no Podman service could be started here";
    }

    // A tool that runs the given client against the service, the way the docker shim would.
    QString client(const QString &name, const QByteArray &body)
    {
        // The name becomes the file name in the shared folder, and two tests may use the same one
        // for the same script.
        const QString path = service->folder() + u'/' + name;
        EXPECT_TRUE(testenv::writeFile(path, "#!/bin/sh\n" + body));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    PodmanService *service = nullptr;
};

// Expects the list in sorted order, so callers pass it through ContainerEngine::sorted first. It
// returns void because the ASSERT macros need that, and a failed ASSERT leaves this helper but not
// the test that called it.
void expectTheThreeContainers(const QList<kit::EngineContainer> &containers)
{
    ASSERT_EQ(containers.size(), 3);
    QStringList names;
    for (const kit::EngineContainer &container : containers) {
        names.append(container.name);
        EXPECT_EQ(container.state, State::created);
        EXPECT_EQ(container.image, u"localhost/bb:1"_s);
        EXPECT_EQ(container.id.size(), 12);
    }
    // The numbers in names are compared by value: as plain text "web-10" would come before
    // "web-9".
    EXPECT_EQ(names, (QStringList{u"Api"_s, u"web-9"_s, u"web-10"_s}));
    for (const kit::EngineContainer &container : containers) {
        if (container.name == u"web-10") {
            EXPECT_EQ(container.ports, (QList<kit::ContainerPortMapping>{{u"localhost"_s, 18080}}));
            EXPECT_EQ(container.project, u"shop"_s);
        }
    }
}

// The API lists only running containers unless asked for all, and the one request does not ask:
// the created ones are not in it, and the engine still counts as running.
TEST_F(ContainerPodman, SocketClientReadsTheEnginesAnswer)
{
    // The whole result is compared, so an entry that slipped into the list would fail the test as
    // well as a wrong outcome.
    const kit::ContainerSocketScan scan = kit::ContainerSocket::scan(service->socket(), 30);
    EXPECT_EQ(scan, (kit::ContainerSocketScan{kit::ContainerSocketScan::Outcome::running, {}}));
}

TEST_F(ContainerPodman, CommandLineClientsListTheCreatedContainers)
{
    kit::DevTool::Environment environment = kit::ContainerEngine::toolEnvironment();
    // Both clients below read this variable: the script passes it on as --url, and the docker tool
    // uses it by itself.
    environment.insert(u"DOCKER_HOST"_s, u"unix://"_s + service->socket());

    // Podman's own tool prints one array.
    const QString podman = client(u"podman-remote"_s, "exec /usr/bin/podman --remote --url \"$DOCKER_HOST\" \"$@\"\n");
    kit::ContainerEngineScan scan = kit::ContainerEngine::scanWithCLI(podman, service->socket(), environment);
    ASSERT_EQ(scan.outcome, Outcome::running) << scan.cli.toStdString();
    expectTheThreeContainers(kit::ContainerEngine::sorted(scan.containers));

    // The docker tool prints one object a line.
    const std::optional<QString> docker =
        kit::DevTool::firstExecutable({u"/usr/bin/docker"_s, u"/usr/local/bin/docker"_s});
    // The Podman half has already been checked by now, but the test as a whole is then reported as
    // skipped.
    if (!docker)
        GTEST_SKIP() << "no docker tool here";
    scan = kit::ContainerEngine::scanWithCLI(docker, service->socket(), environment);
    ASSERT_EQ(scan.outcome, Outcome::running);
    expectTheThreeContainers(kit::ContainerEngine::sorted(scan.containers));
}

TEST_F(ContainerPodman, AFailedStartCarriesTheEnginesWords)
{
    QByteArray id;
    // perform takes hexadecimal ids and refuses a name such as "Api", so the id is looked up
    // first. Its first 12 characters are used below, the same length that a listing gives.
    ASSERT_TRUE(service->podman({u"inspect"_s, u"--format"_s, u"{{.Id}}"_s, u"Api"_s}, &id));
    kit::DevTool::Environment environment = kit::ContainerEngine::toolEnvironment();
    environment.insert(u"DOCKER_HOST"_s, u"unix://"_s + service->socket());
    const QString podman = client(u"podman-remote"_s, "exec /usr/bin/podman --remote --url \"$DOCKER_HOST\" \"$@\"\n");

    const std::optional<QString> error = kit::ContainerEngine::perform(
        kit::EngineContainerAction::start, QString::fromLatin1(id.left(12)), podman, environment);
    // The start has to fail, because the entry point /no/such/program isn't in the image.
    ASSERT_TRUE(error);
    const kit::EngineContainerFailure failure = kit::EngineContainerFailure::fromErrorText(*error);
    EXPECT_FALSE(failure.shortText.isEmpty());
    // This is the wording used when there is no reason to show; getting it would mean that the
    // engine's message was lost on the way.
    EXPECT_NE(failure.shortText, u"Docker didn’t say why"_s) << "the engine said why";
    // The wording depends on the runtime and on what the sandbox allows, so any of the three signs
    // will do.
    EXPECT_TRUE(failure.full.contains(u"/no/such/program"_s) || failure.full.contains(u"not found"_s) ||
                failure.full.contains(u"permission"_s, Qt::CaseInsensitive))
        << failure.full.toStdString();
}

} // namespace
