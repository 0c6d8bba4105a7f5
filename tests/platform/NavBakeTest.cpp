// Navigation bakes that do not fit: every count and index of the tile is checked before Detour sees it, and a
// level whose bake is not used builds its mesh from the scene and says so once.
#include <DetourNavMesh.h>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <functional>
#include <limits>
#include "app/Program.h"
#include "core/Harness.h"
#include "platform/engine/Log.h"
#include "platform/engine/SaveFile.h"
#include "platform/nav/NavMesh.h"
#include "world/WorldFixture.h"

namespace dp::worldtest {
namespace {

namespace fs = std::filesystem;

// 20 bytes in all. The tile length is the last of the three parts and so sits at offset 16, where
// the tests below overwrite it.
constexpr size_t kBakeHeader = 8 + 8 + 4; // magic, ground key, tile length

// The tile of a bake, opened up: its header and the parts after it, where Detour lays them out.
struct Tile {
    std::string bytes;
    // A view into the string's own bytes, so writing through it edits the tile. Resizing the bytes
    // may move them, so take the reference afresh afterwards. The string must hold at least a
    // whole header.
    dtMeshHeader& header() { return *reinterpret_cast<dtMeshHeader*>(bytes.data()); }
    template <class T>
    T* At(size_t offset) {
        // Nothing here checks the offset against the size; it has to come from the layout
        // functions below, on a tile whose counts are still true.
        return reinterpret_cast<T*>(bytes.data() + offset);
    }
    // Rounds up to a multiple of four: 5 gives 8, and 8 stays 8. Each part of a tile starts on
    // such a boundary.
    static size_t Align(size_t n) { return (n + 3) & ~size_t(3); }
    size_t Verts() { return Align(sizeof(dtMeshHeader)); }
    // A vertex is three floats, 12 bytes. This offset and the later ones are worked out from the
    // counts in the header, so changing a count also moves where the parts after it are looked
    // for.
    size_t Polys() { return Verts() + Align(12 * header().vertCount); }
    // The links lie between the polygons and the detail meshes, and their room is reserved by
    // maxLinkCount.
    size_t Details() {
        return Polys() + Align(sizeof(dtPoly) * header().polyCount) +
               Align(sizeof(dtLink) * header().maxLinkCount);
    }
    // Past the detail meshes come their extra vertices, three floats each, and their triangles,
    // four bytes each; the tree starts after those.
    size_t Nodes() {
        return Details() + Align(sizeof(dtPolyDetail) * header().detailMeshCount) +
               Align(12 * header().detailVertCount) + Align(4 * header().detailTriCount);
    }
    dtPoly& Poly(int i) { return At<dtPoly>(Polys())[i]; }
    dtBVNode& Node(int i) { return At<dtBVNode>(Nodes())[i]; }
    // In Detour's tree a node with i of 0 or more is a leaf naming a polygon, and a negative i is
    // the number of nodes to skip when the box is missed. The callers use the result as an index
    // straight away, so the tree must hold a node of the kind they ask for.
    int FirstNode(const std::function<bool(const dtBVNode&)>& which) {
        for (int i = 0; i < header().bvNodeCount; ++i)
            if (which(Node(i))) return i;
        return -1;
    }
};

// The ground of the navigation tests: a square with a building in the middle, baked into a content folder of
// its own as the scene "ground".
class NavBake : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Engine::Get().SetContentRoot(content.path);
        fs::create_directory(content.path + "/navmesh");
        Ground(20)->AddComponent<NavMeshArea>();
        Box("Building", {0, 5, 0}, {10, 10, 10});
        Frames(1);
        file = NavMesh::BakeFile("ground");
        std::string error;
        ASSERT_TRUE(NavMesh::Bake(file, &error)) << error;
        const std::string bytes = ReadFile(file).value_or("");
        ASSERT_GT(bytes.size(), kBakeHeader + sizeof(dtMeshHeader));
        // The good bake is split so that a spoilt tile can go back under the same magic and ground
        // key, and is then judged on the tile alone.
        head = bytes.substr(0, kBakeHeader);
        tile.bytes = bytes.substr(kBakeHeader);
        ASSERT_TRUE(NavMesh::LoadBaked(file, &error)) << error;
        // The building stands at the origin, across the straight line between these points, so the
        // path needs corners around it. It is kept as the answer later checks compare with.
        ASSERT_TRUE(NavMesh::CalculatePath({-15, 0, 0}, {15, 0, 0}, kAllAreas, path));
    }
    void TearDown() override {
        // The mesh belongs to NavMesh and not to this fixture, so it would outlast the test if it
        // were not cleared here.
        NavMesh::Clear();
        WorldTest::TearDown();
    }

    // A bake of `t` under the ground's own key, its length as the header says.
    std::string Bake(const Tile& t, uint32_t length) const {
        std::string bytes = head;
        // Replaces the last four bytes of the 20-byte header and leaves the magic and key before
        // them alone.
        std::memcpy(bytes.data() + 16, &length, sizeof length);
        return bytes + t.bytes;
    }
    // The announced length follows the bytes actually there. A shortened tile therefore passes the
    // comparison with the file's size, and its own counts have to give it away.
    std::string Bake(const Tile& t) const { return Bake(t, static_cast<uint32_t>(t.bytes.size())); }

    // The mesh in use still answers as the good bake did.
    void ExpectTheMeshInUse(const std::string& what) {
        // Called after a refused load, to show that the refusal came before the old mesh was
        // touched.
        NavMeshPath again;
        EXPECT_TRUE(NavMesh::CalculatePath({-15, 0, 0}, {15, 0, 0}, kAllAreas, again)) << what;
        EXPECT_EQ(again.corners, path.corners) << what;
    }

    test::TempFolder content;
    std::string file, head;
    Tile tile;
    NavMeshPath path;
};

TEST_F(NavBake, ATileWhoseCountsOrIndicesDoNotFitIsRefusedAndTheMeshInUseStays) {
    // The index cases use the first value that is out of range. Vertices count from 0, so
    // vertCount is already too large. A neighbour is stored plus one, with 0 for none, so there it
    // takes polyCount + 1. Float 4 of the vertices is the y of the second one.
    struct Case {
        const char* what;
        std::function<void(Tile&)> spoil;
        const char* reason;
    } cases[] = {
        {"the tile cut short", [](Tile& t) { t.bytes.resize(t.bytes.size() - 64); }, "bytes of tile"},
        {"a million links", [](Tile& t) { t.header().maxLinkCount = 1000000; }, "bytes of tile"},
        {"a million tree nodes", [](Tile& t) { t.header().bvNodeCount = 1000000; }, "bytes of tile"},
        {"a negative count", [](Tile& t) { t.header().detailVertCount = -1; }, "detail vertex count is -1"},
        {"another format", [](Tile& t) { t.header().version += 1; }, "format"},
        {"a sliver of a tile", [](Tile& t) { t.header().bmax[0] = t.header().bmin[0] + 1e-7f; }, "narrower"},
        {"a vertex at infinity",
         [](Tile& t) { t.At<float>(t.Verts())[4] = std::numeric_limits<float>::infinity(); }, "not a place"},
        {"a polygon naming a vertex past the last",
         [](Tile& t) { t.Poly(0).verts[1] = static_cast<unsigned short>(t.header().vertCount); },
         "names a vertex"},
        {"a polygon naming a neighbour past the last",
         [](Tile& t) { t.Poly(0).neis[0] = static_cast<unsigned short>(t.header().polyCount + 1); },
         "neighbour"},
        {"a polygon of nine corners", [](Tile& t) { t.Poly(0).vertCount = 9; }, "not a ground polygon"},
        {"detail triangles past the last",
         [](Tile& t) { t.At<dtPolyDetail>(t.Details())[0].triBase = t.header().detailTriCount; },
         "detail lies outside"},
        {"a tree leaf past the last polygon",
         [](Tile& t) {
             // Polygons count from 0, so a leaf naming polyCount points one past the last.
             t.Node(t.FirstNode([](const dtBVNode& n) { return n.i >= 0; })).i = t.header().polyCount;
         },
         "tree node"},
        {"a tree skip past the end",
         [](Tile& t) {
             // The skip is one more than the number of nodes, so it overshoots the end from any
             // node: with 9 nodes it is 10.
             t.Node(t.FirstNode([](const dtBVNode& n) { return n.i < 0; })).i = -(t.header().bvNodeCount + 1);
         },
         "tree node"},
        {"a tree skip of the most negative index",
         [](Tile& t) {
             // This value has no positive counterpart in an int. Negating it to get the skip would
             // overflow, so the range has to be checked before that.
             t.Node(t.FirstNode([](const dtBVNode& n) { return n.i < 0; })).i =
                 std::numeric_limits<int>::min();
         },
         "tree node"},
    };
    const std::string bad = content.path + "/bad.navmesh";
    WriteFileAtomic(bad, Bake(tile));
    std::string why;
    // The untouched tile goes through the same file and the same helper first. A refusal below
    // then comes from the spoiling and not from how the bake was put together.
    ASSERT_TRUE(NavMesh::LoadBaked(bad, &why)) << "the tile as baked is taken: " << why;
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so that the damage does not add up from one to the
        // next.
        Tile spoilt = tile;
        c.spoil(spoilt);
        WriteFileAtomic(bad, Bake(spoilt));
        // Cleared so that the reason of an earlier case cannot satisfy the searches below.
        why.clear();
        EXPECT_FALSE(NavMesh::LoadBaked(bad, &why)) << c.what;
        EXPECT_NE(why.find(bad + " holds a broken tile: "), std::string::npos) << c.what << ": " << why;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
        ExpectTheMeshInUse(c.what);
    }
}

TEST_F(NavBake, OnlyARegularFileIsReadAndNeverMoreThanItsHeaderAnnounces) {
    const std::string bad = content.path + "/bad.navmesh";
    fs::create_directory(bad);
    std::string why;
    EXPECT_FALSE(NavMesh::LoadBaked(bad, &why));
    EXPECT_EQ(why, bad + " is not a file");
    fs::remove(bad);

    // Sparse files of 2 GB: one announcing all of it, one announcing its real tile and trailing the rest.
    // Neither is read past its header.
    struct Case {
        const char* what;
        uint32_t length;
        const char* reason;
    } cases[] = {
        {"announcing 2 GB", 2u << 30, "announces 2147483648 bytes of tile, more than any bake holds"},
        {"trailing 2 GB", static_cast<uint32_t>(tile.bytes.size()), "is cut short or overlong"}};
    for (const Case& c : cases) {
        WriteFileAtomic(bad, Bake(tile, c.length));
        // Growing the file after writing it adds a hole that reads as zeros and needs no 2 GB of
        // data written. In the first case the size agrees with the announced 2u << 30 = 2147483648
        // bytes, so the limit on tiles alone refuses it. In the second the two sizes disagree.
        fs::resize_file(bad, kBakeHeader + (2ull << 30));
        EXPECT_FALSE(NavMesh::LoadBaked(bad, &why)) << c.what;
        EXPECT_EQ(why, bad + " " + c.reason) << c.what;
        ExpectTheMeshInUse(c.what);
    }
}

// A bake goes through the atomic writer: one that cannot be written leaves the old file as it was. It is of
// the ground loaded now, even when the mesh in use was built from other ground, and that mesh is then in use.
TEST_F(NavBake, ABakeIsOfTheGroundLoadedNowAndIsWrittenWholeOrNotAtAll) {
    const std::string before = ReadFile(file).value_or("");
    // Puts a mesh of the present scene in use; moving the building then leaves that mesh
    // describing old ground.
    ASSERT_TRUE(NavMesh::Build());
    Engine::Get().FindPath("Building")->transform.localPosition.x = 3;
    Frames(1);
    // Fails the step that creates the temporary file as a full disk would; 0 lets every other step
    // through.
    SetFileFaultForTests(
        [](FileStep step, const std::string&) { return step == FileStep::CreateTemp ? ENOSPC : 0; });
    std::string error;
    EXPECT_FALSE(NavMesh::Bake(file, &error));
    // Taken away at once, because the next bake has to get through the same writer.
    SetFileFaultForTests({});
    EXPECT_NE(error.find(file), std::string::npos) << error;
    EXPECT_EQ(ReadFile(file), before) << "the old bake is untouched";

    ASSERT_TRUE(NavMesh::Bake(file, &error)) << error;
    // The bake's own header is dropped, so that the offsets count from the start of the tile.
    Tile written{ReadFile(file).value_or("").substr(kBakeHeader)};
    ASSERT_GT(written.bytes.size(), sizeof(dtMeshHeader));
    // The mesh in use has as many polygons as the file just written says, which ties it to this
    // bake and not to the earlier build.
    EXPECT_EQ(NavMesh::PolygonCount(), static_cast<size_t>(written.header().polyCount))
        << "the mesh written is in use";
    std::string why;
    EXPECT_TRUE(NavMesh::LoadBaked(file, &why)) << why;
    // The building has moved by 3, so a bake of the ground as it is now cannot equal the old one.
    EXPECT_NE(ReadFile(file), before);
}

TEST_F(NavBake, ALevelWhoseBakeIsNotUsedSaysSoOnceAndBuildsFromTheScene) {
    const std::string good = Bake(tile);
    Tile cut = tile;
    // Cut to half, but the helper announces the shortened length, so this is a broken tile and not
    // a file of the wrong size.
    cut.bytes.resize(cut.bytes.size() / 2);
    // The cases run in this order over one file, and each clears away what would block it: the
    // last removes the folder the one before it made. The last also moves the building for good,
    // after which the good bake no longer fits, so no case may follow it.
    struct Case {
        const char* what;
        std::function<void()> make; // puts the case at the bake's place
        bool used;
        const char* warning; // after the file's name; empty: no warning
    } cases[] = {
        {"no bake", [&] { fs::remove_all(file); }, false, ""},
        {"the bake", [&] { WriteFileAtomic(file, good); }, true, ""},
        {"a bake cut short", [&] { WriteFileAtomic(file, Bake(cut)); }, false, " holds a broken tile: "},
        {"a folder", [&] { fs::remove_all(file), fs::create_directory(file); }, false, " is not a file"},
        {"a bake of other ground",
         [&] {
             fs::remove_all(file), WriteFileAtomic(file, good);
             Engine::Get().FindPath("Building")->transform.localPosition.x = 3;
         },
         false, " was baked from other ground than is loaded"},
    };
    for (const Case& c : cases) {
        c.make();
        Frames(1);
        // Without this a mesh from the case before would still be in use, and the check that one
        // is built would prove nothing.
        NavMesh::Clear();
        // Starts after the case is set up, so that the lines counted come from preparing the mesh.
        LogCapture log;
        // The result tells whether the bake was used, not whether there is a mesh: in the false
        // cases one is still built.
        EXPECT_EQ(NavMesh::Prepare("ground"), c.used) << c.what;
        ASSERT_TRUE(NavMesh::IsBuilt()) << c.what;
        NavMeshPath built;
        EXPECT_TRUE(NavMesh::CalculatePath({-15, 0, 0}, {15, 0, 0}, kAllAreas, built)) << c.what;
        const auto lines = log.Lines();
        // A missing bake is silent, as is a good one; a warning is expected when something stands
        // in the bake's place and cannot be used.
        if (*c.warning == 0) {
            EXPECT_TRUE(lines.empty()) << c.what << ": " << (lines.empty() ? "" : lines[0].text);
            continue;
        }
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_EQ(lines[0].level, LogLevel::Warning) << c.what;
        // The beginning and end of the line are fixed. What lies between, such as the exact fault
        // in the tile, is left open.
        EXPECT_TRUE(lines[0].text.starts_with("The navigation bake is not used: " + file + c.warning))
            << lines[0].text;
        EXPECT_TRUE(lines[0].text.ends_with("; the mesh is built from the scene")) << lines[0].text;
    }
}

// The program over a copy of the game's content whose gameplay bake is broken in each of the ways that once
// crashed every level start: the level starts, says once why the bake is not used, and routes as the bake
// does.
TEST(NavBakeProgram, ALevelStartsOverABrokenBakeAndRoutesAsTheBakeWould) {
    // Clicks through the menus into the first level, then loads the level's scene again. Each of
    // the two starts prints the scene and the route line, which makes four answers in the order
    // scene, route, scene, route.
    const std::string scenario =
        "ads fill all off\nrun 2.1\nclick Canvas/PrivacyPanel/Window/AcceptButton\nrun 6.5\n"
        "click Canvas/MainMenuPanel/PlayButton\n"
        "click \"Canvas/ModeSelectionPanel/story mode\"\n"
        "click \"Canvas/ChallengeSelectionPanel/free ride\"\n"
        "click Canvas/LevelSelectionPanel/Levels/0\nrun 6\nprint scene\nrun 1\n"
        "print field MinimapRoutes LineRenderer positions\n"
        // Restarted: the level starts again over the same bake.
        "load gameplay\nrun 6\nprint scene\nrun 1\n"
        "print field MinimapRoutes LineRenderer positions\n";
    const std::string bake = ReadFile(std::string(DP_CONTENT_DIR) + "/navmesh/gameplay.navmesh").value_or("");
    ASSERT_GT(bake.size(), kBakeHeader + sizeof(dtMeshHeader));
    // Overwrites one header count in a copy of the real bake. The offset is within Detour's
    // header, which begins right after the bake's own 20 bytes; size and announced length stay
    // true.
    auto withCount = [&](size_t offset, int32_t value) {
        std::string b = bake;
        std::memcpy(b.data() + kBakeHeader + offset, &value, sizeof value);
        return b;
    };
    std::string cut = bake.substr(0, bake.size() - 5000);
    const uint32_t cutLength = static_cast<uint32_t>(cut.size() - kBakeHeader);
    // The announced length is brought into line with the cut, so that the refusal is about the
    // tile's contents and not the file's size.
    std::memcpy(cut.data() + 16, &cutLength, sizeof cutLength);
    struct Case {
        const char* what;
        std::string bytes; // empty: a folder in the bake's place
        const char* reason;
    } cases[] = {
        {"the bake", bake, ""},
        {"a million links", withCount(offsetof(dtMeshHeader, maxLinkCount), 1000000),
         " holds a broken tile: "},
        {"a million tree nodes", withCount(offsetof(dtMeshHeader, bvNodeCount), 1000000),
         " holds a broken tile: "},
        {"its tile cut short", cut, " holds a broken tile: "},
        {"a folder", "", " is not a file"},
    };
    // Filled by the first case, the good bake, and the measure for every run after it, so that
    // case has to stay first.
    std::string route;
    for (const Case& c : cases) {
        test::TempFolder dir;
        const std::string content = dir.path + "/content";
        fs::create_directory(content);
        // Everything but the navmesh folder is linked and not copied. That folder is made anew
        // below, so a broken bake never lands in the game's own content.
        for (const auto& entry : fs::directory_iterator(DP_CONTENT_DIR))
            if (entry.path().filename() != "navmesh")
                fs::create_directory_symlink(entry.path(), content / entry.path().filename());
        const std::string file = content + "/navmesh/gameplay.navmesh";
        // With no bytes given, a folder is made at the path of the bake itself; otherwise just its
        // parent is made and the file is written next.
        fs::create_directories(c.bytes.empty() ? file : content + "/navmesh");
        if (!c.bytes.empty()) std::ofstream(file, std::ios::binary) << c.bytes;

        // The fixed seed and a new data folder for each case keep the runs alike, so that their
        // routes can be compared as text.
        const test::ProgramRun run =
            test::RunProgram("--headless --seed 7 --content " + content + " --data-dir " + dir.path +
                                 "/data --scenario " + test::WriteScenario(dir.path, scenario),
                             dir.path);
        EXPECT_EQ(run.status, 0) << c.what << "\n" << run.err;
        std::vector<std::string> warnings, answers;
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) {
            // Warnings about other things are passed over, so they do not disturb the count below.
            if (line.starts_with("warning: The navigation bake")) warnings.push_back(line);
            if (line.starts_with("= ")) answers.push_back(line);
        }
        // Stops here on any other number, because the answers are read by position afterwards.
        ASSERT_EQ(answers.size(), 4u) << c.what << "\n" << run.out;
        EXPECT_EQ(answers[0], "= gameplay") << c.what;
        EXPECT_EQ(answers[2], "= gameplay") << c.what;
        if (route.empty()) route = answers[1];
        // Guards the comparisons: two empty routes would be equal as well.
        EXPECT_GT(route.size(), 20u) << "a route of corners: " << route;
        EXPECT_EQ(answers[1], route) << c.what;
        EXPECT_EQ(answers[3], route) << c.what;
        if (*c.reason == 0) {
            EXPECT_TRUE(warnings.empty()) << c.what << ": " << warnings[0];
            continue;
        }
        // The scene is loaded twice in a run, and each start has to say it once.
        ASSERT_EQ(warnings.size(), 2u) << c.what << ": one a level start\n" << run.out;
        for (const std::string& w : warnings)
            EXPECT_TRUE(w.starts_with("warning: The navigation bake is not used: " + file + c.reason)) << w;
    }
}

} // namespace
} // namespace dp::worldtest
