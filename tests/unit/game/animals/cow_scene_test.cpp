// The cow scene's classes on small fixtures built in code: the stable (building, needs, saving,
// the done cow), the cows it is given, the yard cutter and the milking step.
#include <algorithm>
#include <string>

#include "../../engine/test_support.h"
#include "engine/components/animator.h"
#include "engine/components/camera.h"
#include "engine/components/audio_source.h"
#include "engine/components/erase_mask.h"
#include "engine/components/physics.h"
#include "engine/components/ui.h"
#include "engine/store/progress_store.h"
#include "game/animals/add_animal.h"
#include "game/animals/cow.h"
#include "game/animals/cow_care.h"
#include "game/animals/cow_care_final.h"
#include "framework/register_framework.h"
#include "game/register_game.h"
#include "game/shell/audio_control.h"

using namespace engine;
using game::CowCare;

namespace {


// Plays through the cow scene on objects built in code: placing the stable, serving each cow's
// needs, cutting the yard and milking. This base fixture registers the components and fills an
// AudioControl with named clips, so a test can tell from the recorded sounds which action was
// accepted. Each derived fixture builds its objects inactive, wires the fields and only then
// activates them. Progress lives in the engine's store, so tests set keys to start part-way and
// read them back to see what would survive leaving the scene.
class CowTest : public testing_support::EngineTest {
protected:
    CowTest() {
        Zorvane::registerFrameworkComponents();
        game::registerGameComponents();
        using engine::Obj;
        Obj player = w().create("SoundPlayer");
        auto* ac = player->addComponent<game::AudioControl>();
        auto source = [&](const char* name) {
            Obj o = w().create(name, player);
            return engine::Ref<engine::AudioSource>(o->addComponent<engine::AudioSource>());
        };
        ac->PlaySound = source("PlaySound");
        ac->PlayLoop = source("PlayLoop");
        ac->BtnClick = source("BtnClick");
        ac->BtnClick->clip = engine::AudioClip::named("click");
        for (const char* c : {"pick", "pop", "ding", "brush", "munch", "slurp"})
            ac->SingleClips.push_back(engine::AudioClip::named(c));
        for (const char* c : {"milk_loop", "scrub_loop", "water_loop", "wind_loop", "cutter_loop", "spray_loop",
                              "water_loop", "buzz_loop"})
            ac->LoopClips.push_back(engine::AudioClip::named(c));
    }
    /// Starts of `clip` recorded so far.
    int played(const std::string& clip) {
        // The recording is never cleared here, so counts are running totals for the whole test and
        // only starts are included.
        auto& ev = *e->audio().recorded();
        return static_cast<int>(std::count_if(ev.begin(), ev.end(), [&](auto& a) { return a.started && a.clip == clip; }));
    }
    engine::ProgressStore& store() { return e->store(); }
    /// Child of `parent`, inactive from the start when `active` is false (no lifecycle yet).
    engine::Obj make(const std::string& name, engine::Obj parent, bool active = true) {
        engine::Obj o = w().create(name, parent);
        if (!active) o->setActive(false);
        return o;
    }
};


// ---- the stable ----------------------------------------------------------------------------------

class StableTest : public CowTest {
protected:
    Obj stable, animals, hand, houseCard, wallCard, housePiece, wallPiece, housePlace, house, wall, sleeping;
    Obj template_;
    Obj props[3];
    Obj places[3];
    CowCare* ctrl = nullptr;

    // Everything is created under an inactive root, so start-up code does not run until open()
    // activates it with all fields filled. CowCare is used in two roles: one on the stable
    // receives the drags, and one on each cow clone holds that cow's state.
    StableTest() {
        stable = make("Stable", Obj(), false);
        animals = make("Animals", stable);
        Obj drag = make("DragLayer", stable);
        hand = make("Hand", stable, false);
        houseCard = make("PanelHouse", stable);
        houseCard->addComponent<CanvasGroup>();
        houseCard->setPosition({-8, -4, 0});
        housePiece = make("0", houseCard);
        housePiece->setPosition({-8, -3, 0});
        wallCard = make("PanelWall", stable);
        wallCard->addComponent<CanvasGroup>();
        wallCard->setPosition({-4, -4, 0});
        wallPiece = make("1", wallCard);
        wallPiece->setPosition({-5, -3, 0});
        housePlace = make("HousePlace", stable, false);
        housePlace->setPosition({-5, 1, 0});
        house = make("DummyHouse", stable, false);
        house->setPosition({-5, 1, 0});
        sleeping = make("SleepingCow", house, false);
        wall = make("wallObj", stable, false);
        wall->setPosition({3, 2, 0});
        Obj shadow = make("WallShadow", stable, false);
        Obj panel = make("Props", stable);
        for (int i = 0; i < 3; ++i) {
            // A prop's index is also the number of the need it serves: 0 food, 1 water, 2
            // cleaning. Need 3, sleep, has no prop, because the cow itself is dragged.
            props[i] = make(std::to_string(i), panel);
            props[i]->setPosition({static_cast<float>(2 * i), -4, 0});
        }
        const char* placeNames[] = {"P0", "P1", "P2"};
        for (int i = 0; i < 3; ++i) {
            places[i] = make(placeNames[i], stable);
            places[i]->setPosition({static_cast<float>(4 * i), 0, 0});
        }
        // The order matters: a picture's index is the need number, from food at 0 to sleep at 3.
        std::vector<Sprite> pics{Sprite::named("cow/need_food"), Sprite::named("cow/need_water"),
                                 Sprite::named("cow/need_clean"), Sprite::named("cow/need_sleep")};
        // Fills the scene references common to the controller and the template, so both point at
        // the same hand, house and props.
        auto shared = [&](CowCare& c) {
            c.AnimalParent = animals;
            c.PropsParent = drag;
            c.HandAnim = hand;
            c.PanelProps = {props[0], props[1], props[2]};
            c.PanelHouse = houseCard;
            c.PanelWall = wallCard;
            c.HousePlace = housePlace;
            c.DummyHouse = house;
            c.wallObj = wall;
            c.WallShadow = shadow;
            c.DummyCow = sleeping;
            c.popupSpr = pics;
            c.LoaderpopupSpr = pics;
        };
        // The cow template and its views.
        template_ = make("CowTemplate", stable, false);
        Obj popups = make("Popups", template_, false);
        popups->addComponent<Image>();
        Obj model = make("CowModel", template_);
        auto* mg = model->addComponent<CanvasGroup>();
        // The model starts out ignoring touches; this changes when the cow needs sleep and has to
        // be dragged.
        mg->interactable = mg->blocksRaycasts = false;
        Obj cowObj = make("CowObj", model);
        cowObj->addComponent<Image>();
        cowObj->addComponent<CanvasGroup>();
        // The button is on the cow from the start but disabled, and becomes usable only after all
        // four needs.
        cowObj->addComponent<Button>()->setEnabled(false);
        cowObj->addComponent<Animator>();
        Obj bg = make("LoaderBG", template_, false);
        Obj bar = make("LoaderBar", bg);
        // The bar starts with no width; each served need adds a quarter.
        bar->setLocalScale({0, 1, 1});
        std::vector<Obj> icons;
        for (int k = 0; k < 4; ++k) {
            icons.push_back(make("Icon" + std::to_string(k), bg));
            icons.back()->addComponent<Image>();
        }
        Obj poop = make("PoopObj", template_, false);
        poop->addComponent<Image>();
        poop->setLocalPosition({-2, -1, 0});
        Obj poopFx = make("PoopParticle", template_, false);
        Obj finals = make("FinalProps", model, false);
        Obj arrow = make("ArrowAnim", template_, false);
        auto* rec = template_->addComponent<CowCare>();
        shared(*rec);
        rec->Popups = popups;
        rec->CowObj = cowObj;
        rec->CowModel = model;
        rec->LoaderBG = bg;
        rec->LoaderBar = bar;
        rec->Loaderpopups = icons;
        rec->PoopObj = poop;
        rec->PoopParticle = poopFx;
        rec->FinalProps = finals;
        rec->ArrowAnim = arrow;
        // Indexed by need: food plays CowEat and water plays CowDrink.
        rec->AnimLabels = {"CowEat", "CowDrink"};
        auto* add = stable->addComponent<game::AddAnimal>();
        // This component clones the template under Animals, one clone for each place in use.
        add->AnimalClone = template_;
        add->AnimalParent = animals;
        add->Animalpos = {places[0], places[1], places[2]};
        ctrl = stable->addComponent<CowCare>();
        shared(*ctrl);
    }

    // Valid only after open() has created the cows, and only until those cows are destroyed.
    CowCare& cow(size_t i) { return *animals->child(i)->getComponent<CowCare>(); }
    void open() {
        stable->setActive(true);
        e->runFrames(1);
    }
    // Marks both pieces as already placed, then waits slightly longer than the two seconds a cow
    // takes to ask, so its bubble is up on return.
    void build() {
        store().setInt("SetHouse", 1);
        open();
        e->runFor(2.1f);
    }
    /// Drags prop `id` onto obj and lets go.
    void dropProp(int id, Obj onto) {
        // The drag goes to the controller, not to a cow; it has to find the target from where the
        // prop is let go.
        ctrl->OnBeginDrag(props[id]);
        props[id]->setPosition(onto->position());
        ctrl->OnEndDrag();
    }
    /// Serves cow i's current need the way the child would.
    void serve(size_t i) {
        CowCare& c = cow(i);
        const int need = c.currentNeed();
        // Sleep is the need where the cow model is dragged to the house instead of a prop to the
        // cow.
        if (need == 3) {
            ctrl->OnCowBeginDrag(c.CowModel);
            c.CowModel->setPosition(housePlace->position());
            ctrl->OnCowEndDrag();
        } else if (need == 2) {
            e->runFor(0.6f);  // the droppings come first
            dropProp(2, c.PoopObj);
        } else {
            // Works for food and water because need and prop share the same number.
            dropProp(need, c.CowObj);
        }
    }
    // House and wall pieces have their own pair of drag handlers, separate from the props.
    void pieceOnto(Obj piece, Obj place) {
        ctrl->OnBeginDrag1(piece);
        piece->setPosition(place->position());
        ctrl->OnEndDrag1();
    }
};

TEST_F(StableTest, FirstVisitHintsTheHouseAndNoCowAsksUntilBothPiecesArePlaced) {
    open();
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_NEAR(hand->position().x, houseCard->position().x, 0.2f);
    // Longer than the two-second wait before a cow asks, so the missing bubble is due to the
    // unbuilt stable.
    e->runFor(2.5f);
    EXPECT_FALSE(cow(0).Popups->activeSelf());
    EXPECT_EQ(store().getInt("SetHouse"), 0);
}

TEST_F(StableTest, TheHintPointsAtTheMissingPieceAndBothPiecesBuildTheStable) {
    struct Case {
        bool wallFirst;
        const char* hintFrom;
    };
    // Each order of placing is tried; the hint must move to the card of the piece still missing.
    for (Case c : {Case{true, "PanelHouse"}, Case{false, "PanelWall"}}) {
        SCOPED_TRACE(c.wallFirst ? "wall first" : "house first");
        // Removes the keys saved by the previous pass, which would otherwise start this one with a
        // finished stable.
        store().deleteAll();
        // Both passes use the same objects, so the pieces shown by the first are hidden again.
        house->setActive(false);
        wall->setActive(false);
        open();
        if (c.wallFirst) pieceOnto(wallPiece, wall);
        else pieceOnto(housePiece, housePlace);
        // Each piece saves its own key, while SetHouse is written only once both are in place.
        EXPECT_EQ(store().getInt(c.wallFirst ? "Wall" : "House"), 1);
        EXPECT_TRUE(hand->activeSelf());
        e->runFrames(1);
        Obj from = c.wallFirst ? houseCard : wallCard;
        EXPECT_NEAR(hand->position().x, from->position().x, 0.2f) << c.hintFrom;
        EXPECT_EQ(store().getInt("SetHouse"), 0);
        if (c.wallFirst) pieceOnto(housePiece, housePlace);
        else pieceOnto(wallPiece, wall);
        EXPECT_EQ(store().getInt("SetHouse"), 1);
        // Completing the stable does not make a cow ask at once; the two-second wait starts from
        // here.
        EXPECT_FALSE(cow(0).Popups->activeSelf());
        e->runFor(2.1f);
        EXPECT_TRUE(cow(0).Popups->activeSelf());
        stable->setActive(false);
        // Walks a copy of the list, because destroying a cow can change the original during the
        // loop.
        for (Obj a : std::vector<Obj>(animals->children())) w().destroy(a);
        e->runFrames(1);
    }
}

TEST_F(StableTest, CowCountGivesOneCowPerPlaceUpToThree) {
    // CowCount holds the cows beyond the first, so 0 gives one cow and 2 fills all three places.
    for (int count : {0, 2}) {
        SCOPED_TRACE(count);
        store().setInt("CowCount", count);
        open();
        ASSERT_EQ(animals->childCount(), static_cast<size_t>(count + 1));
        for (size_t i = 0; i < animals->childCount(); ++i) {
            EXPECT_NEAR(animals->child(i)->position().x, places[i]->position().x, 1e-4f);
            EXPECT_NEAR(animals->child(i)->localScale().x, 0.72f, 1e-6f);
        }
        stable->setActive(false);
        for (Obj a : std::vector<Obj>(animals->children())) w().destroy(a);
        e->runFrames(1);
    }
}

TEST_F(StableTest, AFreshCowIsSavedAtOnceWithAShuffledPermutation) {
    build();
    EXPECT_EQ(store().getInt("CowEnable0"), 1);
    std::vector<int> order;
    // The keys join the cow's index and the step, so Order0val_2 is the third need of cow 0.
    for (int k = 0; k < 4; ++k) order.push_back(store().getInt("Order0val_" + std::to_string(k)));
    // The shuffle is unpredictable; sorting shows that each need occurs exactly once whatever the
    // order.
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    // The live order must equal the saved one, or the cow would ask for other needs after a
    // restart.
    EXPECT_EQ(cow(0).OrderArr, (std::vector<int>{store().getInt("Order0val_0"), store().getInt("Order0val_1"),
                                                 store().getInt("Order0val_2"), store().getInt("Order0val_3")}));
}

TEST_F(StableTest, ABusyCowIgnoresPropsAndAWrongPropOnlyClicks) {
    // A cow marked as saved loads its order instead of shuffling, which makes the needs below
    // predictable.
    store().setInt("CowEnable0", 1);
    for (int k = 0; k < 4; ++k) store().setInt("Order0val_" + std::to_string(k), k);  // food, water, clean, sleep
    build();
    CowCare& c = cow(0);
    dropProp(1, c.CowObj);  // wrong prop: click only
    EXPECT_EQ(played("click"), 1);
    EXPECT_EQ(played("slurp"), 0);
    EXPECT_TRUE(c.Popups->activeSelf());
    dropProp(0, c.CowObj);  // right
    EXPECT_EQ(played("munch"), 1);
    EXPECT_FALSE(c.Popups->activeSelf());
    EXPECT_EQ(c.CowObj->getComponent<Animator>()->currentState(), "CowEat");
    dropProp(0, c.CowObj);  // busy: bubble hidden, nothing at all
    // Two clicks for three drops: one of them made no sound at all, and the food was eaten only
    // once.
    EXPECT_EQ(played("click"), 2);
    EXPECT_EQ(played("munch"), 1);
    // Eating takes three seconds, after which the bar grows for two more; this stops between the
    // two stages.
    e->runFor(3.05f);
    EXPECT_EQ(c.CurrProcessVal, 1);  // counted as the bar starts growing
    // The saved step trails the one in memory until the bar is full, so leaving now would repeat
    // the need.
    EXPECT_EQ(store().getInt("CowCurrProcess0"), 0);
    e->runFor(2.0f);
    // One need of four served gives 1 / 4 of the full width.
    EXPECT_NEAR(c.LoaderBar->localScale().x, 0.25f, 1e-4f);
    EXPECT_TRUE(c.Popups->activeSelf());
    EXPECT_EQ(store().getInt("CowCurrProcess0"), 1);
}

TEST_F(StableTest, DroppingsAppearHalfASecondAfterTheNeedAndTheBroomServesThemOnce) {
    store().setInt("CowEnable0", 1);
    // Cleaning comes first, so the droppings belong to the very first need.
    const int order[] = {2, 0, 1, 3};
    for (int k = 0; k < 4; ++k) store().setInt("Order0val_" + std::to_string(k), order[k]);
    store().setInt("SetHouse", 1);
    open();
    // The need begins about now. The checks after it fall at 0.3 and 0.6 seconds, on either side
    // of the half-second delay.
    e->runFor(2.0f);
    CowCare& c = cow(0);
    e->runFor(0.3f);
    EXPECT_FALSE(c.PoopObj->activeSelf());
    dropProp(2, c.PoopObj);  // too early: click only
    EXPECT_EQ(played("brush"), 0);
    e->runFor(0.3f);
    EXPECT_TRUE(c.PoopObj->activeSelf());
    dropProp(2, c.PoopObj);
    dropProp(2, c.PoopObj);  // the same droppings again while the cow is busy
    EXPECT_EQ(played("brush"), 1);
    // Covers the three seconds of care and two of bar growth, with a little to spare.
    e->runFor(5.1f);
    EXPECT_EQ(c.CurrProcessVal, 1);
    // Step 1 of the order 2, 0, 1, 3 is food.
    EXPECT_EQ(c.currentNeed(), 0);
}

TEST_F(StableTest, LeavingDuringANeedAsksForTheSameNeedAgain) {
    build();
    serve(0);
    e->runFor(5.1f);
    ASSERT_EQ(cow(0).CurrProcessVal, 1);
    // Read before serving, because the order was shuffled and the test cannot know this need in
    // advance.
    const int second = cow(0).currentNeed();
    serve(0);
    // Four seconds is past the care but short of the five at which the step is saved.
    e->runFor(4.0f);  // busy: the bar is growing, nothing saved yet
    EXPECT_EQ(store().getInt("CowCurrProcess0"), 1);
    // Acts as leaving the scene: the unfinished bar is abandoned and the cows are removed, so
    // reopening can rely only on the store.
    stable->setActive(false);
    for (Obj a : std::vector<Obj>(animals->children())) w().destroy(a);
    e->runFrames(1);
    open();
    e->runFor(2.1f);
    EXPECT_EQ(cow(0).CurrProcessVal, 1);
    EXPECT_EQ(cow(0).currentNeed(), second);
    EXPECT_TRUE(cow(0).Popups->activeSelf());
}

TEST_F(StableTest, ADoneCowBecomesAButtonAndPressingItRestartsOnlyThatCow) {
    // Gives two cows, so the second can show that it is left alone.
    store().setInt("CowCount", 1);
    build();
    // Serves all four needs in their shuffled order, waiting each time until the next one is
    // asked.
    for (int n = 0; n < 4; ++n) {
        serve(0);
        e->runFor(5.1f);
    }
    CowCare& c = cow(0);
    ASSERT_EQ(c.CurrProcessVal, 4);
    EXPECT_TRUE(c.FinalProps->activeSelf());
    EXPECT_TRUE(c.ArrowAnim->activeSelf());
    EXPECT_FALSE(c.LoaderBG->activeSelf());
    EXPECT_TRUE(c.CowObj->getComponent<Button>()->enabled());
    // The model's group refuses input for everything below it, so the cow's own group must ignore
    // it for the button to work.
    EXPECT_TRUE(c.CowObj->getComponent<CanvasGroup>()->ignoreParentGroups);
    // The fourth need is not saved: the cow would ask for it again after a restart.
    EXPECT_EQ(store().getInt("CowCurrProcess0"), 3);
    // Cow 1's step is noted beforehand, to show that restarting cow 0 leaves its saved progress
    // unchanged.
    const int otherStep = cow(1).CurrProcessVal;
    ctrl->DestroyObj(animals->child(0));
    e->runFrames(1);
    // Each cow object leaves the scene, but only the pressed cow's saved step goes back to 0.
    EXPECT_EQ(animals->childCount(), 0u);
    EXPECT_EQ(store().getInt("CowCurrProcess0"), 0);
    EXPECT_EQ(store().getInt("CowCurrProcess1"), otherStep);
    EXPECT_FALSE(hand->activeSelf());
}

TEST_F(StableTest, ASleepyCowDroppedShortGoesBackWithItsBubbleBarAndHint) {
    store().setInt("CowEnable0", 1);
    // Sleep comes first, so the cow can be dragged as soon as the stable is ready.
    const int order[] = {3, 0, 1, 2};
    for (int k = 0; k < 4; ++k) store().setInt("Order0val_" + std::to_string(k), order[k]);
    build();
    CowCare& c = cow(0);
    // The model was built deaf to touches; the sleep need has to turn them on, or the drag could
    // not start.
    EXPECT_TRUE(c.CowModel->getComponent<CanvasGroup>()->blocksRaycasts);
    const Vec3 home = c.CowModel->position();
    // Dropped far away, and on the house's door, short of its place.
    for (Vec3 drop : {Vec3{8, 3, 0}, housePlace->position() + Vec3{0, -1.2f, 0}}) {
        ctrl->OnCowBeginDrag(c.CowModel);
        EXPECT_FALSE(c.Popups->activeSelf());
        EXPECT_FALSE(c.LoaderBG->activeSelf());
        c.CowModel->setPosition(drop);
        ctrl->OnCowEndDrag();
        // A failed drop returns the cow to where it stood, and the bubble and bar hidden at the
        // start of the drag come back.
        EXPECT_NEAR(c.CowModel->position().x, home.x, 1e-4f);
        EXPECT_TRUE(c.Popups->activeSelf());
        EXPECT_TRUE(c.LoaderBG->activeSelf());
        EXPECT_TRUE(hand->activeSelf());
        EXPECT_FALSE(c.ArrowAnim->activeSelf());
        EXPECT_FALSE(sleeping->activeSelf());
    }
    // Drops the cow exactly on the place, which is accepted after the two failures.
    serve(0);
    EXPECT_TRUE(sleeping->activeSelf());
    // The cow in the yard is hidden while the sleeping one is shown, so there are never two on
    // screen.
    EXPECT_FALSE(c.CowObj->activeSelf());
    // Sleep lasts three seconds, like the other kinds of care; then the two swap back and the bar
    // takes over.
    e->runFor(3.05f);
    EXPECT_FALSE(sleeping->activeSelf());
    EXPECT_TRUE(c.CowObj->activeSelf());
    EXPECT_TRUE(c.LoaderBG->activeSelf());
}

// ---- the yard cutter -----------------------------------------------------------------------------

class YardTest : public CowTest {};

TEST_F(YardTest, TheCutterFinishesTheYardAtTheFirstStepAboveNinetyPercentWhileTheFingerIsDown) {
    Obj game = make("Game", Obj(), false);
    Obj cover = make("Cover", Obj());
    cover->setSize({4, 2});
    auto* mask = cover->addComponent<EraseMask>();
    Obj cutter = make("Cleaner", Obj());
    make("Head", cutter);
    make("Cuttings", cutter);
    Obj plants = make("Plants", Obj());
    Obj step2 = make("Step2", Obj(), false);
    auto* cow = game->addComponent<game::Cow>();
    cow->DustBin = make("Bin", Obj());
    cow->HandAnim = make("Hand", Obj(), false);
    cow->StarPos = cow->DustBin;
    cow->ScratchCardObj = cover;
    cow->Erase = mask;
    cow->Cleaner = cutter;
    cow->Plants = plants;
    cow->Step2 = step2;
    // Activated only after the fields above are set, since activation starts the component.
    game->setActive(true);
    Obj camera = make("Main Camera", Obj());
    camera->addComponent<Camera>();
    e->runFrames(1);
    cow->CutterOnBeginDrag(cutter);
    cow->CutterOnDrag();
    // Nothing has been erased yet, so this drag step starts the sound but does not finish the
    // yard.
    EXPECT_EQ(store().getInt("FinishClean"), 0);
    EXPECT_EQ(played("cutter_loop"), 1);
    // The cover is 4 by 2, so a brush of 10 at its centre takes the erased share well past ninety
    // percent in one call.
    mask->eraseAt({0, 0}, 10);
    cow->CutterOnDrag();
    // Erasing alone finishes nothing; the share is checked on the next drag step.
    EXPECT_EQ(store().getInt("FinishClean"), 1);
    EXPECT_TRUE(step2->activeSelf());
    EXPECT_FALSE(cutter->activeSelf());
    EXPECT_FALSE(plants->activeSelf());
    cow->CutterOnDrag();  // the finger is still down: the cutter stays quiet
    // Still 1: the extra drag step after finishing must not start the loop again.
    EXPECT_EQ(played("cutter_loop"), 1);
}

// ---- milking -------------------------------------------------------------------------------------

class MilkingTest : public CowTest {
protected:
    Obj step2, step3, step4, insects, swatter, hit, bucket, bucketUnder, cowObj, product, topEnd;
    game::CowCareFinal* fin = nullptr;

    // Builds the milking step inactive, with the swatter, both buckets and the product hidden, so
    // each stage can be seen to bring out the next.
    MilkingTest() {
        step2 = make("Step2", Obj(), false);
        step3 = make("Step3", Obj(), false);
        step4 = make("Step4", Obj(), false);
        fin = step3->addComponent<game::CowCareFinal>();
        Obj insect = make("Insect", step3, false);
        insect->addComponent<Rigidbody2D>();
        insect->addComponent<CircleCollider2D>();
        fin->Insect = insect;
        fin->StartPath = make("StartPath", step3);
        fin->MovePath = make("MovePath", step3);
        // Two points on each path serve all five insects, so points are shared between them.
        for (int i = 0; i < 2; ++i) {
            make("S", fin->StartPath)->setPosition({-9, 0, 0});
            make("M", fin->MovePath)->setPosition({0, 0, 0});  // every insect ends up in one spot
        }
        insects = make("Insects", step3);
        fin->InsectParent = insects;
        fin->Parent = make("Drag", step3);
        swatter = make("MatObj", step3, false);
        swatter->setPosition({6, -2, 0});
        hit = make("Hit", swatter);
        fin->MatObj = swatter;
        bucket = make("MilkObj", step3, false);
        bucket->setPosition({6, -3, 0});
        fin->MilkObj = bucket;
        bucketUnder = make("MilkObj1", step3, false);
        bucketUnder->setPosition({-1, -3, 0});
        bucketUnder->addComponent<CanvasGroup>();
        fin->MilkObj1 = bucketUnder;
        cowObj = make("CowObj", step3);
        cowObj->addComponent<CanvasGroup>();
        cowObj->addComponent<Animator>();
        fin->CowObj = cowObj;
        Obj level = make("Level", bucketUnder);
        // Starts half full, so the later check for 0 proves that the step empties the bucket.
        level->addComponent<Image>()->fillAmount = 0.5f;
        fin->MilkLevelObj = level;
        fin->FinalObj = make("FinalObj", step3, false);
        product = make("Finalproduct", step3, false);
        product->setPosition({5, -1, 0});
        fin->Finalproduct = product;
        fin->HandAnim = make("Hand", step3, false);
        fin->ArrowAnim1 = make("A1", step3, false);
        fin->ArrowAnim2 = make("A2", step3, false);
        fin->Arrow3 = make("A3", step3, false);
        topEnd = make("TopEnd", step3);
        topEnd->setPosition({0, 6, 0});
        fin->TopEnd = topEnd;
        fin->Step2 = step2;
        fin->Step3 = step3;
        fin->Step4 = step4;
        make("Main Camera", Obj())->addComponent<Camera>();
    }
    // Marks the shed as already cleaned, without which activation hands over to Step4, then waits
    // for the insects to arrive.
    void startMilking() {
        store().setInt("CowFinalclean", 1);
        step3->setActive(true);
        e->runFor(1.1f);
    }
};

TEST_F(MilkingTest, TheFirstTimeTheShedCleanUpComesFirst) {
    step3->setActive(true);
    // No frame has run, so the hand-over happens during activation itself, before an insect is
    // made.
    EXPECT_TRUE(step4->activeSelf());
    EXPECT_FALSE(step3->activeSelf());
    EXPECT_EQ(insects->childCount(), 0u);
}

TEST_F(MilkingTest, OneInsectFallsPerSwatStepAndTheLastOneBringsTheBucket) {
    startMilking();
    ASSERT_EQ(insects->childCount(), 5u);
    EXPECT_NEAR(insects->child(0)->localScale().x, 0.5f, 1e-6f);
    EXPECT_EQ(played("buzz_loop"), 1);
    fin->OnBeginDrag(swatter);
    e->input().setPointer({960, 540}, true);  // the screen centre, where all five insects sit
    // Four drag steps leave 4, 3, 2 and 1 insects. All of them lie under the pointer, so the count
    // shows that one step removes just one.
    for (size_t left = 4; left > 0; --left) {
        fin->OnDrag();
        EXPECT_EQ(insects->childCount(), left);
    }
    EXPECT_TRUE(swatter->activeSelf());
    // The fifth step removes the last insect, which puts the swatter away and brings out the
    // bucket.
    fin->OnDrag();
    EXPECT_EQ(insects->childCount(), 0u);
    EXPECT_FALSE(swatter->activeSelf());
    EXPECT_TRUE(bucket->activeSelf());
    EXPECT_EQ(cowObj->getComponent<Animator>()->currentState(), "CowStand1");
    // The finger is lifted after the swatter has already gone, as happens when the last insect
    // falls during a drag.
    fin->OnEndDrag();
}

TEST_F(MilkingTest, MilkingFillsTheBucketAndTheProductCapsStockAndCows) {
    struct Case {
        int product0, product8, cows;
        int want0, want8, wantCows;
    };
    // Both stocks stop at 4 and the cow count at 2, which stands for three cows. From 4, 3 and 1,
    // the first stays at 4, the second becomes 4 and the count becomes 2.
    for (Case c : {Case{0, 0, 0, 1, 1, 1}, Case{4, 3, 1, 4, 4, 2}, Case{4, 4, 2, 4, 4, 2}}) {
        // Packs the case into one number for the failure message: 4, 3 and 1 read as 431.
        SCOPED_TRACE(c.product0 * 100 + c.product8 * 10 + c.cows);
        store().setInt("TotalProduct_0", c.product0);
        store().setInt("TotalProduct_8", c.product8);
        store().setInt("CowCount", c.cows);
        startMilking();
        EXPECT_FLOAT_EQ(fin->MilkLevelObj->getComponent<Image>()->fillAmount, 0.0f);
        // Goes straight to the bucket's handlers, so the insects are still there and must be
        // removed at the end of the pass.
        fin->OnBeginDrag(bucket);
        bucket->setPosition(bucketUnder->position());
        fin->OnMilkEndDrag();
        EXPECT_TRUE(bucketUnder->activeSelf());
        EXPECT_FALSE(bucket->activeSelf());
        // The cow can be tapped only once the bucket stands under it.
        EXPECT_TRUE(cowObj->getComponent<CanvasGroup>()->interactable);
        fin->CowClickFun();
        fin->CowClickFun();  // a second tap while milking changes nothing
        // Filling takes four seconds; the extra tenth lets it end.
        e->runFor(4.1f);
        EXPECT_FLOAT_EQ(fin->MilkLevelObj->getComponent<Image>()->fillAmount, 1.0f);
        // Control passes from the cow to the full bucket, so the next tap must be on the bucket.
        EXPECT_FALSE(cowObj->getComponent<CanvasGroup>()->interactable);
        EXPECT_TRUE(bucketUnder->getComponent<CanvasGroup>()->interactable);
        fin->finalClickFun();
        e->runFor(0.6f);
        EXPECT_TRUE(product->activeSelf());
        fin->FinishCowCare(product);
        e->runFrames(2);
        // In the first case both stocks must read 1 and not 2, which shows that the second tap is
        // not counted.
        fin->FinishCowCare(product);  // tapped again while it flies
        EXPECT_EQ(store().getInt("TotalProduct_0"), c.want0);
        EXPECT_EQ(store().getInt("TotalProduct_8"), c.want8);
        EXPECT_EQ(store().getInt("CowCount"), c.wantCows);
        // The flight takes about a second, and only its end switches back to Step2.
        e->runFor(1.1f);
        EXPECT_TRUE(step2->activeSelf());
        EXPECT_FALSE(step3->activeSelf());
        EXPECT_FALSE(product->activeSelf());
        // The product is back at its starting x of 5, ready for another round.
        EXPECT_NEAR(product->position().x, 5, 1e-4f);
        // Hidden again so that the next pass has to show it anew.
        step2->setActive(false);
        for (Obj i : std::vector<Obj>(insects->children())) w().destroy(i);
        e->runFrames(1);
    }
}

}  // namespace
