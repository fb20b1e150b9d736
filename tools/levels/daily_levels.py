"""The daily mission pictures, ten for each of the four difficulties, in the picture language of
make_levels.py (which writes them). The first line of each comment is the level's idea.

Normal: open boards in four colours with shots to spare. Hard: five colours and the obstacles
(stone, iron, chains, glue, webs, ice, counters). Very hard: fewer shots, more obstacles and the
changing kinds (curtains, masks, morphs, bombs, UFOs, black holes). Super hard: six colours,
tight shots and everything mixed.
"""

NORMAL = [
    # Three balloons on strings: two green bubbles hold each side balloon up.
    dict(shots=24, par=13750, picture="""
. . g . . g . . g . .
 . . g . g g . g . .
. r r r . g . r r r .
 r r r . g g . r r r
r r r . . g . . r r r
 r r r . y y . r r r
. r r . y y y . r r .
 . . . y y y y . . .
. . . b b b b b . . .
 . . . y y y y . . .
. . . . y y y . . . .
 . . . . g g . . . .
"""),
    # A red heart tied up with a pink ribbon.
    dict(shots=24, par=16850, picture="""
s s s s s p s s s s s
 s r r s p p s r r s
s r r r s p s r r r s
 r r r r p p r r r r
. r r r r p r r r r .
 . r r r p p r r r .
. . r r r p r r r . .
 . . r r p p r r . .
. . . r r p r r . . .
 . . . r y y r . . .
. . . . y y y . . . .
"""),
    # A smiling face: the blue eyes and the red smile hang on the yellow.
    dict(shots=24, par=31400, picture="""
g g g y y y y y g g g
 g y y y y y y y y g
g y y b b y b b y y g
 y y b b y y b b y y
y y y y y y y y y y y
 y y r y y y y r y y
. y y r r r r r y y .
 . y y r r r r y y .
. . y y y y y y y . .
 . . . y y y y . . .
"""),
    # Chevrons pointing down: the tip of each one holds the next.
    dict(shots=24, par=16000, picture="""
s s s s s b s s s s s
 p s s s b b s s s p
p p s s s b s s s p p
 y p p s b b s p p y
y y p p s b s p p y y
 . y y p b b p y y .
. . y y p b p y y . .
 . . y y b b y y . .
. . . y y s y y . . .
 . . . y s s y . . .
. . . . y s y . . . .
"""),
    # A chandelier on a short neck: three green bubbles hold the whole lamp.
    dict(shots=24, par=12100, picture="""
. . . . . g . . . . .
 . . . . g g . . . .
. . . . y y y . . . .
 . . . y y y y . . .
. . r r s s s r r . .
 . r r s s s s r r .
. r r y y y y y r r .
 s r y y r r y y r s
s s . s . r . s . s s
 y . . s . . s . . y
y . . . . . . . . . y
"""),
    # A rainbow over two clouds: pop a cloud and its foot falls.
    dict(shots=24, par=18750, picture="""
r r r r r r r r r r r
 r y y y y y y y y r
r y g g g g g g g y r
 r y g b b b b g y r
r y g b . . . b g y r
 r y g b . . b g y r
r y g b . . . b g y r
 r y g b . . b g y r
. c c c . . . c c c .
"""),
    # Two fish face each other; the sky between them keeps them apart.
    dict(shots=24, par=17900, picture="""
s s s s s s s s s s s
 b b b s s s s b b b
. y b b b s b b b y .
 y y b r b b r b y y
. y b b b s b b b y .
 . b b b s s b b b .
. y y . . s . . y y .
 y y . . . . . . y y
"""),
    # A toadstool: its narrow stem holds the red cap with its yellow spots.
    dict(shots=24, par=19050, picture="""
. . . . g g g . . . .
 . . . . g g . . . .
. . . . s s s . . . .
 . . . . s s . . . .
. . . r r s r r . . .
 . . r y r r y r . .
. r r r r y r r r r .
 r y y r r r r y y r
r r y r r y r r y r r
 . . r r r r r r . .
"""),
    # A lattice of diamonds around a lightning bubble that clears the middle.
    dict(shots=24, par=19750, picture="""
p p s s s y s s s p p
 p s s g y y g s s p
s s g g y y y g g s s
 s g g y y y y g g s
g g y y p p!p y y g g
 g y y p p p p y y g
. y y p p y p p y y .
 . y p p y y p p y .
. . p p y y y p p . .
 . . . y y y y . . .
"""),
    # Two owls on a branch: green leaves hold the branch to the roof at both ends.
    dict(shots=24, par=15400, picture="""
g g . . . . . . . g g
 g b b b . . b b b g
g b y y b . b y y b g
 b y r y b b y r y b
g b y y b . b y y b g
 g b b b . . b b b g
g g g r r r r r g g g
 . . r . . . . r . .
"""),
]

HARD = [
    # A castle: the stone battlements fall with the wall they sit on.
    dict(shots=13, par=9750, picture="""
b b o b b o b b o b b
 s s b b b b b b s s
s g s b r r r b s g s
 s g s r r r r s g s
o g o s r y r s o g o
 o g s r y y r s g o
. o s r y y y r s o .
 . o o r y y r o o .
. . . o r r r o . . .
"""),
    # A treasure chest: the gold is chained and the red lock is locked twice.
    dict(shots=10, par=11250, picture="""
b o b b o b o b b o b
 b g g g g g g g g b
b g y-y-y-y-y-y-y-g b
 b g y-y s s y y-g b
b g g g s r=s g g g b
 b g y-y s s y y-g b
b g y-y-y-y-y-y-y-g b
 . b g g g g g g b .
. . b b . . . b b . .
"""),
    # A spider's web: missed shots let the web creep outwards.
    dict(shots=16, par=7300, picture="""
s o s g s o s g s o s
 s s g s s s s g s s
r s g s b#b#b#s g s r
 r g s b#y y b#s g r
r r g b#y y#y b#g r r
 . r g b#y y b#g r .
. . r g b#b#b#g r . .
 . . r g s s g r . .
. . . r s . s r . . .
"""),
    # A frozen pond: each iced bubble thaws with the group next to it and ices two more.
    dict(shots=24, par=17950, picture="""
g g g b b b b b g g g
 g b b s*s s s*b b g
g b s*s y y y s s*b g
 b s y y r r y y s b
b s*y r r r r r y s*b
 b s y y r r y y s b
. b s*s y y y s s*b .
 . b b s s s s b b .
. . g g . . . g g . .
"""),
    # A birdcage: iron bars hang from the yellow hook; free the hook to drop the cage.
    dict(shots=11, par=8850, picture="""
s o s s y y y s s o s
 s s s y y y y s s s
. . . i y r y i . . .
 . . i b r r b i . .
. . i b g r g b i . .
 . i b g g g g b i .
. i b b g r g b b i .
 . i b b b b b b i .
. . i i i i i i i . .
"""),
    # A time bomb: the counters turn to iron unless their group pops in time.
    dict(shots=16, par=8600, picture="""
b o b b b r b b b o b
 b g g b r r b g g b
b g y7g b r b g y7g b
 b g y y b b y y g b
r b g g s9s s9g g b r
 r b b s s s s b b r
. r r s s y s s r r .
 . . r s y y s r . .
. . . r r5r r5r . . .
"""),
    # A honey pot: the honey is glue, which cannot be the only link to the shot.
    dict(shots=10, par=8950, picture="""
s o s s r o r s s o s
 s s s r r r r s s s
s s b b b b b b b s s
 s b y~y~y~y~y~y~b s
. b y~y~g g g y~y~b .
 . b y~g g g g y~b .
. . b y~y~y~y~y~b . .
 . . b b b b b b . .
"""),
    # A rocket: the iron fins drop once the red body is cut loose.
    dict(shots=10, par=6150, picture="""
s s o s s y s s o s s
 s s s s y y s s s s
. . . . r b r . . . .
 . . . r b b r . . .
. . . r g b g r . . .
 . . . r g g r . . .
. . i r r g r r i . .
 . i i r r r r i i .
. i . . y . y . . i .
 . . . . y y . . . .
"""),
    # A pine tree: iced baubles on green branches, a stone trunk at the foot.
    dict(shots=11, par=15700, picture="""
b o b b b y b b b o b
 b b b b g g b b b b
b b b g g r*g g b b b
 b b g g g g g g b b
b b g s*g g g s*g b b
 b g g g g g g g g b
b g r*g g y g g r*g b
 g g g g g g g g g g
. . . . o o o . . . .
 . . . . o o . . . .
"""),
    # A bridge: the stone deck rests on two pillars that hold a counter each.
    dict(shots=17, par=4150, picture="""
s s s . . . . . s s s
 y s s . . . . s s y
y y s . . . . . s y y
 r y8. . . . . . y8r
r r y . . . . . y r r
 . o o o o o o o o .
. b b g g g g g b b .
 . b g g . . g g b .
"""),
]

VERY_HARD = [
    # The stage: the red curtains open every other turn, shoot when they do.
    dict(shots=10, par=9150, picture="""
r i r r i r i r r i r
 r r|y y y y y y r|r
r|r|y b b b b b y r|r|
 r|g y b s s b y g r|
r|g g y s s s y g g r|
 r|g y s s s s y g r|
. r|g y y y y y g r|.
 . r|r|g g g g r|r|.
"""),
    # A masquerade: each mask takes three hits and spends the bubble that hits it.
    dict(shots=13, par=9850, picture="""
g i g g i g i g g i g
 g b b b g g b b b g
g b y?y b g b y y?b g
 b y y y b b y y y b
s b s?s s r s s s?b s
 s r-r s r=r=s r r-s
. s r r r r r r r s .
 . . s r*r r r*s . .
. . . . s s s . . . .
"""),
    # A chameleon on a branch: its morphing spots change colour every turn.
    dict(shots=9, par=8800, picture="""
y i y y i y i y y i y
 y g g g y y g g g y
g g r%g g g g g r%g g
 g g g#g s s g g#g g
b g g s s y s s g g b
 b g s%s s s s s%g b
. b b s*s r s s*b b .
 . . b b-y y b-b . .
. . . b b r b b . . .
"""),
    # Fireworks: each colour bomb paints six bubbles in its own colour.
    dict(shots=12, par=10550, picture="""
b i b b b i b b b i b
 b r b g b b g b r b
b r r$b g y$g b r$r b
 r b r*b g g b r*b r
b b-b b b=b b=b b b-b
 s y s b b b b s y s
s y y$s b b b s y$y s
 s y?s . . . . s y?s
"""),
    # A sticky trap: glue bombs glue the bubbles around them if they go off early.
    dict(shots=21, par=8950, picture="""
s i s s g i g s s i s
 s b=b s g g s b b=s
s b r+b s g s b r+b s
 b r r b s s b r r b
y b b y y+s y+y b b y
 y y y~y y y y y~y y
. y g g~y y y g~g y .
 . g g*g y y g g*g .
. . . g-g r g g-. . .
"""),
    # An invasion: the UFOs land new bubbles, the curtained hangar opens and shuts.
    dict(shots=15, par=7700, picture="""
s i s s i s i s s i s
 s g g g s s g g g s
s g y^y g s g y y^g s
 g g-g g s s g g g-g
b b b b r|r|r|b b b b
 b r r r|r r r|r r b
. b r r r|r r|r r b .
 . b b#y y y y b#b .
. . . b y*b y*b . . .
"""),
    # A galaxy: black holes swallow every shot that lands beside them.
    dict(shots=9, par=12400, picture="""
b b b b b b b b b b b
 b s s b y y b s s b
s s @ s b y b s @ s s
 s s s b b b b s s s
r r b b g @ g b b r r
 r b b g g g g b b r
. r b g g y g g b r .
 . r r o . . o r r .
. . . o . . . o . . .
"""),
    # A minefield: morph bombs recolour their neighbours, webs creep between them.
    dict(shots=13, par=8750, picture="""
g i g g i g i g g i g
 g y y g g g g y y g
y y r&y g b g y r&y y
 y s s y b b y s s y
b b s#s b r&b s s#b b
 b b s s b b s s b b
. r r b b%s b%b r r .
 . r-r y s s y r r-.
. . r y*y . y y*r . .
"""),
    # A thunderstorm: lightning bubbles sit in the clouds' rain, ice waits below.
    dict(shots=11, par=6350, picture="""
s i s s i s i s s i s
 s b b s s s s b b s
s b b!b s s s b b!b s
 c b b c s s c b b c
. y-y y . . . y y y-.
 . g*g y . . y g g*.
. g r*g . . . g r*g .
 . r r . . . . r r .
. . y . . . . . y . .
"""),
    # A fortress: iron walls, a double-locked gate and masked guards on the towers.
    dict(shots=26, par=11000, picture="""
r r r y y y y y r r r
 r y?y r y y r y y?r
r y y r g g g r y y r
 i r r b s=s=b r r i
i i r b s=r s=b r i i
 i r b s=r r s=b r i
. i r b b b b b r i .
 . i i r r r r i i .
"""),
]

SUPER_HARD = [
    # A kaleidoscope: rings of six colours, morph jewels turning, a colour bomb at the heart.
    dict(shots=12, par=8850, picture="""
p i p b i b i b p i p
 p b b s s s s b b p
p b s-g g g g g s-b p
 b s g y%r r y%g s b
b s=g y r r$r y g s=b
 b s g y y y y g s b
p b s g?g g g g?s b p
 p b s#s s s s s#b p
. p b b . . . b b p .
"""),
    # A bank vault: iron walls round locked and masked gold; crack the roof to open it.
    dict(shots=6, par=8500, picture="""
s s s s s s s s s s s
 s i i i s s i i i s
g i y=y i p i y y=i g
 g i y?y p p y y?i g
g g i r p p p r i g g
 b g i r6b b r6i g b
. b g i b b b i g b .
 . b g i i i i g b .
. . b b . . . b b . .
"""),
    # A jungle: vines of glue, creeping webs and a parrot hiding in the middle.
    dict(shots=9, par=8700, picture="""
g i g i g g g i g i g
 g s~g g b b g g s~g
g s~g b r-r r-b g s~g
 s~g b r y y r b g s~
p s#b r y p y r b s#p
 p s#b r r r r b s#p
. p s#b b r b b s#p .
 . p s~s . . s s~p .
. . p y*. . . y*p . .
"""),
    # A glacier: the ice lies over chains and glue, every thaw spreads the cold.
    dict(shots=7, par=9550, picture="""
s i s i b b b i s i s
 s s b b p p b b s s
s b b*p p g p p b*b s
 b p[p g g g g p p[b
y b p g{r r r g{p b y
 y b p-g r r g p-b y
r y b p g*y g*p b y r
 r y y p*y y p*y y r
. r r=y y . y y r=r .
"""),
    # A circus tent: curtains on the flaps, duets on the poles, a UFO on the flag.
    dict(shots=15, par=9350, duets={"A": (0, 1), "B": (3, 4)}, picture="""
g i g i g y^g i g i g
 g g g-g r r g g-g g
g g g r=r p r r=g g g
 g g r r|p p r|r g g
g g r|A p b p A r|g g
 g r r|p b b p r|r g
. r r s p B p s r r .
 . r s*s B B s s*r .
. . B s . . . s B . .
"""),
    # A volcano: counters in the lava, locked smoke and morph bombs in the crater.
    dict(shots=7, par=9800, picture="""
s i s i b i b i s i s
 s s s b b~b~b s s s
s s b b=p p p b=b s s
 s b y-y p p y y-b s
s b y r&r r r r&y b s
 b y r r g g r r y b
b y r r6g g g r6r y b
 y r r*g g g g r*r y
. r g g . . . g g r .
"""),
    # An abyss: two black holes over a cloud bridge; the clouds hold the far side up.
    dict(shots=12, par=5650, picture="""
p p o b b b b b o p p
 p b b#s s s s b#b p
p b @ s r r r s @ b p
 b s s r=y y r=s s b
. s*s r y g y r s s*.
 . c s r y y r s c .
. . c g g . g g c . .
 . . g b . . b g . .
. . . g . . . g . . .
"""),
    # Clockwork: counters from three to nine count down beside chained gears.
    dict(shots=17, par=6700, picture="""
y y i y y p y y i y y
 y b b y p?p?y b b y
y b s3b y p y b s3b y
 b s s b g g b s s b
g b b-r g r g r b-b g
 g r=r-r g g r r-r=g
. g r r9g s g r9r g .
 . g g s*s s s*g g .
. . . . s p s . . . .
"""),
    # A masked ball: masked dancers behind curtains, their dresses morphing.
    dict(shots=14, par=9350, picture="""
b b i b b b b b i b b
 b r|r b s s b r r|b
b r y?r b s b r y?r b
 b r r b s s b r r b
g b p%b g g g b p%b g
 g g b g y|y|g b g g
. g p-p g y g p p-g .
 . p*p g g g g p p*.
. . p . . . . . p . .
"""),
    # The finale: a crown of every colour with a little of every trick.
    dict(shots=10, par=7900, picture="""
y y i y y y y y i y y
 y p y y r r y y p y
p p=p y r$s r$y p p=p
 b p y s s s s y p b
b b y?s g%g g%s y?b b
 b y=s g g g g s y=b
g y s#g b!b b!g s#y g
 g y s-g b b g s-y g
. g y s . . . s y g .
"""),
]

# Folder, colours, and the level difficulty the file carries (the game plays a daily level at
# the type's own difficulty whatever the file says; the file keeps the editor's 0 or 1).
DAILY = [
    ("Normal", 4, 0, NORMAL),
    ("Hard", 5, 1, HARD),
    ("VeryHard", 5, 1, VERY_HARD),
    ("SuperHard", 6, 1, SUPER_HARD),
]
