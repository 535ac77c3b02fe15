"""The generator and dice as the program defines them, to predict totals."""


def draws(seed):
    state = seed & 0xFFFFFFFF
    while True:
        state = (state * 22695477 + 1) & 0xFFFFFFFF
        yield (state >> 16) & 0x7FFF


def rolls(seed, sides, count, bonus=0, times=1):
    """The totals of `times` successive rolls after seeding with seed."""
    source = draws(seed)
    totals = []
    for _ in range(times):
        dice = [next(source) % abs(sides) + 1 for _ in range(max(count, 1))]
        totals.append(str(sum(dice) + bonus))
    return totals
