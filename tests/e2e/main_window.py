# The main window as the end-to-end tests drive it: the scales that are asked
# and the places of the controls, from the window's top-left corner.
SCALE_NAMES = {
    1: "Gamme Majeure habituelle",
    2: "Gamme mineure harmonique",
    3: "Gamme mineure mélodique ascendant",
    4: "Gamme mineure mélodique descendant",
}
# Centres of the controls.
ASK = (324, 336)
GIVE_UP = (247, 336)
REPLAY = (160, 336)
EXIT = (620, 20)
SETTINGS = (460, 336)
ANSWER = {1: (135, 66), 2: (365, 66), 3: (135, 94), 4: (365, 94)}


def check(condition, message):
    if not condition:
        raise AssertionError(message)
