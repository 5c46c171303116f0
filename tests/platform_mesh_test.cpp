// A mesh's identity, which the GPU cache keys its copies by: no two meshes share one, a copy is a
// mesh of its own, and assigning geometry to a mesh keeps its identity (its revision says what
// changed); stand-ins are picked by the size on the screen, and may be made on first use.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "platform/mesh.h"

namespace bs {
namespace {

TEST(MeshIdentity, EveryMeshAndEveryCopyHasItsOwn) {
    std::set<uint64_t> seen;
    std::vector<std::unique_ptr<Mesh>> meshes;
    for (int i = 0; i < 100; ++i) {
        meshes.push_back(std::make_unique<Mesh>());
        EXPECT_TRUE(seen.insert(meshes.back()->id.value()).second);
    }
    // A mesh made where a freed one lived is still a new mesh.
    const uint64_t freed = meshes.front()->id.value();
    meshes.front().reset();
    meshes.front() = std::make_unique<Mesh>();
    EXPECT_NE(meshes.front()->id.value(), freed);

    Mesh original;
    original.vertices.push_back({{1, 2, 3}, {0, 1, 0}, {0, 0}});
    const Mesh copy = original;
    EXPECT_NE(copy.id.value(), original.id.value());
    Mesh target;
    const uint64_t before = target.id.value();
    target = original;
    EXPECT_EQ(target.id.value(), before);
    EXPECT_EQ(target.vertices.size(), 1u);
}

TEST(MeshDetail, TheCoarsestStandInThatIsGoodAtTheSize) {
    auto coarse = std::make_shared<Mesh>(), middle = std::make_shared<Mesh>();
    Mesh full;
    full.setCoarser({{30, coarse}, {80, middle}});
    struct Case {
        float pixels;
        const Mesh* drawn;
    };
    for (const Case& c : {Case{10, coarse.get()}, Case{30, coarse.get()}, Case{31, middle.get()}, Case{80, middle.get()},
                          Case{81, &full}, Case{2000, &full}})
        EXPECT_EQ(&full.detailFor(c.pixels), c.drawn) << c.pixels << " pixels";
}

TEST(MeshDetail, StandInsLeftForLaterAreMadeOnceOnFirstAskAndSharedByCopies) {
    auto coarse = std::make_shared<Mesh>();
    int made = 0;
    Mesh full;
    full.setCoarserMaker([&] {
        ++made;
        return std::vector<MeshDetail>{{30, coarse}};
    });
    const Mesh copy = full;
    EXPECT_EQ(made, 0);
    EXPECT_EQ(&full.detailFor(20), coarse.get());
    EXPECT_EQ(&copy.detailFor(20), coarse.get());
    EXPECT_EQ(&copy.detailFor(31), &copy);
    ASSERT_EQ(full.coarser().size(), 1u);
    EXPECT_EQ(made, 1);
    // Giving a mesh its own list leaves the copies' as they were.
    Mesh other = full;
    other.setCoarser({});
    EXPECT_TRUE(other.coarser().empty());
    EXPECT_EQ(copy.coarser().size(), 1u);
}

}  // namespace
}  // namespace bs
