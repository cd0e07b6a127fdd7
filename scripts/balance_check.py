#!/usr/bin/env python3
"""Plays the first hour of Rocket Factory greedily on the shipped settings.

A design aid, not part of the game: it re-states the line, lift and delivery
man rules in plain floats (the game uses LargeNumber) and steps them in small
time slices, tapping every idle station and buying what it can afford. It
prints when each milestone purchase happens and the income along the way, so
a change to assets/settings.json can be judged before anyone plays it.

Usage: scripts/balance_check.py [--settings FILE] [--seconds N]
       [--policy cheapest|lines-first] [--tap-delay S] [--tutorial]
"""
import argparse
import json
import math
import os
import sys

DT = 0.05
LINE_COUNT = 30
DELIVERY_UPLOAD = 0.1
COURIER_SPEED = 0.5


def large(v):
    if isinstance(v, dict):
        return v["coefficient"] * 1000.0 ** v["magnitude"]
    return float(v)


def capacity_table():
    rows = [(1, 9, 1.33), (10, 10, 2.66), (11, 20, 1.33), (21, 39, 1.11), (40, 40, 2.22),
            (41, 79, 1.11), (80, 80, 2.22), (81, 199, 1.11), (200, 200, 2.22)]
    for _ in range(26):
        m = rows[-1][1]
        rows.append((m + 1, m + 49, 1.11))
        b = m + 50
        rows.append((b, b, 6.66 if b % 500 == 0 else 3.33))
    return rows


TABLE = capacity_table()


def capacity(base, level):
    c = base
    for i in range(2, level + 1):
        g = TABLE[-1][2]
        for lo, hi, growth in TABLE:
            if lo <= i <= hi:
                g = growth
                break
        c *= g
    return c


def derive_lines(t):
    lines = []
    cost, rev = large(t["rigBaseCost"]), large(t["initialRevenue"])
    for i in range(LINE_COUNT):
        if i == 1:
            cost, rev = cost * 100, rev * 50
        elif i == 5:
            cost, rev = cost * 200, rev * 300
        elif i >= 10 and i % 5 == 0:
            c = i // 5
            cost, rev = cost * 200 * 10 ** (c - 1), rev * 5000 * 2 ** (c - 1)
        elif i > 0:
            cost, rev = cost * 20, rev * 10
        lines.append((cost, rev))
    return lines


class Line:
    def __init__(self, g, idx, cost, rev):
        t = g["baseMinerSettings"]
        self.g, self.id, self.cost, self.rev = g, idx, cost, rev
        self.r, self.growth, self.base_period = t["rigCostMultiplier"], t["baseGrowthRate"], t["basePeriod"]
        self.milestones = g["milestones"]
        self.owned, self.auto, self.active = False, False, False
        self.n, self.tc, self.ec, self.stock = 1, 0.0, 0.0, 0.0
        self.recalc()

    def milestone(self):
        cur = None
        for m in self.milestones:
            if m["level"] > self.n:
                break
            cur = m
        return cur

    def recalc(self):
        m = self.milestone()
        roll = m["rollNumber"] if m else 1
        self.P = self.base_period / roll
        self.f = 1.0 + roll / 10.0
        by_level = {m["level"]: m["growthRate"] for m in self.milestones}
        ppp = self.rev
        for i in range(2, self.n + 1):
            ppp *= by_level.get(i, self.growth)
        self.ppp = ppp

    def aps(self):
        return self.ppp / self.P

    def next_milestone(self):
        for m in self.milestones:
            if m["level"] > self.n:
                return m["level"]
        return self.milestones[-1]["level"]

    def worker_price(self):
        return self.cost * self.r ** self.n

    def manager_price(self):
        return 1000.0 if self.id == 0 else self.cost * 15

    def mine(self, dt):
        if not self.active:
            return
        self.tc += dt
        self.ec += dt
        if self.ec / self.P >= self.f:
            if self.auto:
                k = int(self.ec / self.P + (1 - self.f))
                self.stock += self.ppp * k
                self.ec -= self.P * k
            else:
                self.stock += self.ppp
                self.ec = self.P * (self.f - 1)
                self.active = False
        if self.tc >= self.P:
            if self.auto:
                self.tc = math.fmod(self.tc, self.P)
            else:
                self.tc = 0.0


class Carrier:
    """The four-state carrier: sources are objects with .stock and .owned."""

    def __init__(self, sources, deliver, base_cap, settings, courier):
        self.sources, self.deliver, self.courier = sources, deliver, courier
        self.base_cap, self.s = base_cap, settings
        self.level, self.auto, self.money = 1, False, 0.0
        self.pos = 1.0 if courier else 0.0
        self.target = 1
        self.state, self.timer, self.need = "idle", 0.0, 0.0
        self.home = False
        self.recalc()

    def recalc(self):
        self.cap = capacity(self.base_cap, self.level)
        self.load_speed = self.cap * 0.25
        if self.courier:
            self.speed = COURIER_SPEED
        else:
            self.speed = min(self.s["baseMovementSpeed"] + self.s["baseSpeedGrowth"] * (self.level - 1), 2.0)

    def upgrade_price(self):
        return self.s["baseUpgradeCost"] * self.s["baseUpgradeCostGrowth"] ** (self.level - 1)

    def can_increment(self):
        return self.target < len(self.sources) and self.sources[self.target].owned

    def src(self):
        return self.sources[self.target - 1]

    def to(self, name):
        self.state, self.timer = name, 0.0
        if name == "moving":
            if self.money >= self.cap:
                self.home = True
            elif self.can_increment():
                self.home = False
            elif self.pos == self.target:
                self.home = True
            else:
                self.home = False
        elif name == "down":
            amount = self.src().stock
            left = self.cap - self.money
            self.full = amount > left
            amount = left if self.full else amount
            self.need = 1.0 if self.courier else (0.0 if self.src().stock == 0 else amount / self.load_speed)
        elif name == "up":
            self.need = DELIVERY_UPLOAD if self.courier else self.money / self.load_speed

    def tap(self):
        if self.state == "idle":
            self.to("down" if self.courier else "moving")

    def update(self, dt):
        st = self.state
        if st == "idle":
            if self.auto and self.src().stock > 0:
                self.tap()
        elif st == "moving":
            step = self.speed * dt
            if self.home:
                self.pos -= step
                if self.pos <= 0:
                    self.pos = 0.0
                    self.to("up")
            else:
                self.pos += step
                if self.pos >= self.target:
                    self.pos = float(self.target)
                    self.to("idle" if self.courier else "down")
        elif st == "down":
            self.timer += dt
            if self.timer >= self.need:
                s = self.src()
                left = self.cap - self.money
                if self.courier:
                    self.full = s.stock > left
                if self.full:
                    s.stock -= left
                    self.money += left
                else:
                    self.money += s.stock
                    s.stock = 0.0
                if self.can_increment():
                    self.target += 1
                self.to("moving")
        elif st == "up":
            self.timer += dt
            if self.timer >= self.need:
                self.deliver(self.money)
                self.money = 0.0
                self.target = 1
                has = any(x.owned and x.stock > 0 for x in self.sources)
                self.to("moving" if (self.auto and has) or self.courier else "idle")


class Warehouse:
    owned = True
    stock = 0.0


class Game:
    def __init__(self, g, policy, tap_delay, carrier_upgrades=True):
        self.g, self.policy, self.tap_delay = g, policy, tap_delay
        self.carrier_upgrades = carrier_upgrades
        self.t, self.cash, self.earned = 0.0, 20.0, 0.0
        self.lines = [Line(g, i, c, r) for i, (c, r) in enumerate(derive_lines(g["baseMinerSettings"]))]
        self.wh = Warehouse()
        self.lift = Carrier(self.lines, self.to_warehouse, large(g["porterSettings"]["baseCapacity"]),
                            g["porterSettings"], False)
        dm = g["deliveryManSettings"]
        self.men = [Carrier([self.wh], self.to_cash, large(dm["baseCapacity"]), dm, True)]
        self.shop_manager = self.lift_manager = False
        self.events = []
        self.next_tap = 0.0

    def to_warehouse(self, a):
        self.wh.stock += a

    def to_cash(self, a):
        self.cash += a
        self.earned += a

    def log(self, what, price):
        self.events.append((self.t, what, price))

    def items(self):
        out = []
        owned = [l for l in self.lines if l.owned]
        nxt = next((l for l in self.lines if not l.owned), None)
        if nxt is not None:
            out.append((nxt.cost, "line", nxt))
        for l in owned:
            if l.n < l.next_milestone():
                out.append((l.worker_price(), "worker", l))
            if not l.auto:
                out.append((l.manager_price(), "line manager", l))
        if not self.shop_manager:
            out.append((large(self.g["shopManagerPrice"]), "shop manager", None))
        if not self.lift_manager:
            out.append((large(self.g["warehouseManagerPrice"]), "lift manager", None))
        if not self.carrier_upgrades:
            return out
        if self.lift.level < 1500:
            out.append((self.lift.upgrade_price(), "lift level", None))
        if self.men[0].level < 1500:
            out.append((self.men[0].upgrade_price(), "delivery level", None))
        return out

    def buy(self, price, kind, line):
        self.cash -= price
        if kind == "line":
            line.owned = True
            line.n = 1
            line.recalc()
            self.log("line %d" % (line.id + 1), price)
        elif kind == "worker":
            line.n += 1
            line.recalc()
            if line.n in (2, 10, 25, 50, 100):
                self.log("line %d worker %d" % (line.id + 1, line.n), price)
        elif kind == "line manager":
            line.auto = True
            line.active = True
            self.log("manager of line %d" % (line.id + 1), price)
        elif kind == "shop manager":
            self.shop_manager = True
            for m in self.men:
                m.auto = True
            self.log("delivery manager", price)
        elif kind == "lift manager":
            self.lift_manager = True
            self.lift.auto = True
            self.lift.tap()
            self.log("lift manager", price)
        elif kind == "lift level":
            self.lift.level += 1
            self.lift.recalc()
            if self.lift.level in (2, 5, 10, 20, 40):
                self.log("lift level %d" % self.lift.level, price)
        elif kind == "delivery level":
            for m in self.men:
                m.level += 1
                m.recalc()
            lvl = self.men[0].level
            if lvl in self.g["deliveryManSettings"]["incrementPorterMilestones"]:
                extra = Carrier([self.wh], self.to_cash, self.men[0].base_cap, self.g["deliveryManSettings"], True)
                extra.level, extra.auto = lvl, True
                extra.recalc()
                self.men.append(extra)
                self.log("delivery level %d, delivery man %d" % (lvl, len(self.men)), price)
            elif lvl in (2, 5, 10, 20, 40):
                self.log("delivery level %d" % lvl, price)

    def shop(self):
        while True:
            options = [o for o in self.items() if o[0] <= self.cash]
            if not options:
                return
            if self.policy == "lines-first":
                firsts = [o for o in options if o[1] in ("line", "line manager", "shop manager", "lift manager")]
                if firsts:
                    options = firsts
            price, kind, line = min(options, key=lambda o: o[0])
            self.buy(price, kind, line)

    def taps(self):
        if self.t < self.next_tap:
            return
        self.next_tap = self.t + self.tap_delay
        for l in self.lines:
            if l.owned and not l.auto and not l.active:
                l.active = True
        if not self.lift.auto and any(l.owned and l.stock > 0 for l in self.lines):
            self.lift.tap()
        for m in self.men:
            if not m.auto and self.wh.stock > 0:
                m.tap()

    def step(self, dt):
        self.taps()
        for l in self.lines:
            l.mine(dt)
        self.lift.update(dt)
        for m in self.men:
            m.update(dt)
        self.shop()
        self.t += dt


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("--settings", default=os.path.join(here, "..", "assets", "settings.json"))
    ap.add_argument("--seconds", type=float, default=3600)
    ap.add_argument("--policy", default="cheapest", choices=["cheapest", "lines-first"])
    ap.add_argument("--tap-delay", type=float, default=0.5)
    ap.add_argument("--no-carrier-upgrades", action="store_true",
                    help="a player who never levels the lift or the delivery men")
    ap.add_argument("--dt", type=float, default=DT, help="time slice in seconds")
    ap.add_argument("--report-every", type=float, default=300)
    args = ap.parse_args()
    with open(args.settings) as f:
        g = json.load(f)["games"][0]
    game = Game(g, args.policy, args.tap_delay, not args.no_carrier_upgrades)
    next_report = args.report_every
    shown = 0
    while game.t < args.seconds:
        game.step(args.dt)
        while shown < len(game.events):
            t, what, price = game.events[shown]
            print("%7.1f s  %-34s price %.4g" % (t, what, price))
            shown += 1
        if game.t >= next_report:
            owned = [l for l in game.lines if l.owned]
            aps = sum(l.aps() for l in owned)
            print("-- %5.0f s: cash %.4g, earned %.4g, lines %d (levels %s), line income/s %.4g, "
                  "lift L%d cap %.4g, delivery L%d x%d cap %.4g"
                  % (game.t, game.cash, game.earned, len(owned), [l.n for l in owned], aps,
                     game.lift.level, game.lift.cap, game.men[0].level, len(game.men), game.men[0].cap))
            next_report += args.report_every
    return 0


if __name__ == "__main__":
    sys.exit(main())
