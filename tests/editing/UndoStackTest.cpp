#include "editing/UndoHistory.h"
#include "editing/UxUndoStack.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
	// A snapshot of an integer state.
	struct State
	{
		int value;
	};

	const int CAPACITY = 4;
	const int OWNER_A = 0, OWNER_B = 0;
	const void* const ownerA = &OWNER_A;
	const void* const ownerB = &OWNER_B;

	std::unique_ptr<State> state(int value)
	{
		return std::unique_ptr<State>(new State{value});
	}

	// One recorded step as the editors make it: before and after pushed,
	// the index lowered to the before snapshot.
	void record(UxUndoStack<State>& stack, int before, int after)
	{
		stack.push(state(before));
		stack.push(state(after));
		stack.stepBack();
	}

	// Undoes as far as the stack reaches; the states restored, in order.
	std::vector<int> undoAll(UxUndoStack<State>& stack)
	{
		std::vector<int> restored;
		while (stack.canStepBack())
		{
			const State* peeked = stack.peekBack();
			EXPECT_EQ(stack.stepBack(), peeked);
			restored.push_back(peeked->value);
		}
		return restored;
	}

	std::vector<int> redoAll(UxUndoStack<State>& stack)
	{
		std::vector<int> restored;
		while (stack.canStepForward())
		{
			const State* peeked = stack.peekForward();
			EXPECT_EQ(stack.stepForward(), peeked);
			restored.push_back(peeked->value);
		}
		return restored;
	}

	std::unique_ptr<UxUndoStack<State>> stackWithSteps(const void* owner, int steps)
	{
		std::unique_ptr<UxUndoStack<State>> stack(new UxUndoStack<State>(CAPACITY, owner));
		for (int i = 0; i < steps; i++)
			record(*stack, i, i + 1);
		return stack;
	}
}

TEST(UxUndoStack, CapacityNHoldsNMinusOneStepsAndDropsTheOldest)
{
	struct Case
	{
		int steps;
		std::vector<int> undone;
		std::vector<int> redone;
	};
	const Case cases[] = {
		{0, {}, {}},
		{1, {0}, {1}},
		{3, {2, 1, 0}, {1, 2, 3}},
		// From the fourth step on, every step drops the oldest snapshot.
		{4, {3, 2, 1}, {2, 3, 4}},
		{9, {8, 7, 6}, {7, 8, 9}},
	};
	for (const Case& c : cases)
	{
		std::unique_ptr<UxUndoStack<State>> stack = stackWithSteps(ownerA, c.steps);
		EXPECT_EQ(stack->isEmpty(), c.steps == 0);
		EXPECT_FALSE(stack->canStepForward()) << c.steps;
		EXPECT_EQ(undoAll(*stack), c.undone) << c.steps << " steps";
		EXPECT_EQ(redoAll(*stack), c.redone) << c.steps << " steps";
	}
}

TEST(UxUndoStack, AnEditAfterUndoReplacesTheStepsAboveIt)
{
	std::unique_ptr<UxUndoStack<State>> stack = stackWithSteps(ownerA, 3);
	EXPECT_EQ(stack->stepBack()->value, 2);
	EXPECT_EQ(stack->stepBack()->value, 1);
	record(*stack, 1, 10);
	EXPECT_FALSE(stack->canStepForward());
	EXPECT_EQ(undoAll(*stack), (std::vector<int>{1, 0}));
	EXPECT_EQ(redoAll(*stack), (std::vector<int>{1, 10}));
}

TEST(UxUndoStack, MergedStepReplacesThePreviousAfterSnapshot)
{
	std::unique_ptr<UxUndoStack<State>> stack = stackWithSteps(ownerA, 1);
	// A merged step pushes only its after snapshot.
	stack->push(state(2));
	stack->stepBack();
	EXPECT_EQ(undoAll(*stack), (std::vector<int>{0}));
	EXPECT_EQ(redoAll(*stack), (std::vector<int>{2}));
}

TEST(UndoHistory, ParksStacksUnderTheirOwnersAndDropsTheOldest)
{
	UndoHistory<int, State> history(CAPACITY);
	const int keys[6] = {};
	// Six stacks parked in a history of four: the first two are dropped.
	for (int i = 0; i < 6; i++)
		EXPECT_EQ(history.getUndoStack(nullptr, stackWithSteps(&keys[i], i + 1)), nullptr);
	EXPECT_EQ(history.getNumEntries(), CAPACITY);
	EXPECT_EQ(history.getUndoStack(&keys[0], nullptr), nullptr);
	EXPECT_EQ(history.getUndoStack(&keys[1], nullptr), nullptr);

	// A hit is taken out; the others keep their order.
	std::unique_ptr<UxUndoStack<State>> third = history.getUndoStack(&keys[3], nullptr);
	ASSERT_NE(third, nullptr);
	EXPECT_EQ(third->getOwner(), &keys[3]);
	EXPECT_EQ(undoAll(*third).size(), 3u);
	EXPECT_EQ(history.getNumEntries(), CAPACITY - 1);
	EXPECT_EQ(history.getUndoStack(&keys[3], nullptr), nullptr);

	// Parking one more and then another drops the oldest left, keys[2].
	history.getUndoStack(nullptr, stackWithSteps(&keys[0], 1));
	history.getUndoStack(nullptr, stackWithSteps(&keys[1], 1));
	EXPECT_EQ(history.getUndoStack(&keys[2], nullptr), nullptr);
	for (int key : {4, 5, 0, 1})
		EXPECT_NE(history.getUndoStack(&keys[key], nullptr), nullptr) << key;
	EXPECT_EQ(history.getNumEntries(), 0);
}

TEST(UndoHistory, AStackIsFoundOnlyUnderItsOwnersKey)
{
	UndoHistory<int, State> history(CAPACITY);
	// Handed in while some third record is being attached: still parked
	// under its own owner.
	const int third = 0;
	EXPECT_EQ(history.getUndoStack(&third, stackWithSteps(ownerA, 2)), nullptr);
	EXPECT_EQ(history.getUndoStack(static_cast<const int*>(ownerB), nullptr), nullptr);
	std::unique_ptr<UxUndoStack<State>> found = history.getUndoStack(static_cast<const int*>(ownerA), nullptr);
	ASSERT_NE(found, nullptr);
	EXPECT_EQ(found->getOwner(), ownerA);
}
