#!/usr/bin/env python3
"""The web packer's split and its JSON form: what the first download keeps, what waits, and that
minified templates hold the same values."""
import importlib.util
import json
import os
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SPEC = importlib.util.spec_from_file_location('pack_web_data', os.path.join(HERE, '..', '..', 'tools', 'web',
                                                                             'pack-web-data.py'))
pack = importlib.util.module_from_spec(SPEC)
SPEC.loader.exec_module(pack)


class Tree:
    def __init__(self, files):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name
        for name, value in files.items():
            path = os.path.join(self.root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'w', encoding='utf-8') as out:
                out.write(value if isinstance(value, str) else json.dumps(value, indent=4))

    def split(self, rules):
        return pack.split(sorted(pack.resource_files(self.root)), rules, self.root)


class Split(unittest.TestCase):
    def test_later_patterns_wait_unless_a_first_download_file_names_them(self):
        tree = Tree({
            'Player/Player1.json': {'template': 'Glider/Skins/Skin1'},
            'Player/Player2.json': {'template': 'Glider/Skins/Skin2'},
            'Glider/Skins/Skin1.json': {'components': [{'Picture': 'Icon/Player_1'}]},
            'Glider/Skins/Skin2.json': {'components': [{'Picture': 'Icon/Player_2'}]},
            'Icon/Player_1.png': 'png',
            'Icon/Player_2.png': 'png',
            'Stage/Stage1.json': {},
            'Stage/Stage2.json': {},
            'Stage/Stage12.json': {},
        })
        rules = ['Player/Player[2-9].json', 'Glider/Skins/*', 'Icon/Player_*', 'Stage/Stage[2-9].json',
                 'Stage/Stage[1-9][0-9].json']
        first, later = tree.split(rules)
        # Skin1 is named by Player1 (first), and names Icon/Player_1 in turn.
        self.assertEqual(first, ['Glider/Skins/Skin1.json', 'Icon/Player_1.png', 'Player/Player1.json',
                                 'Stage/Stage1.json'])
        self.assertEqual(later, ['Glider/Skins/Skin2.json', 'Icon/Player_2.png', 'Player/Player2.json',
                                 'Stage/Stage12.json', 'Stage/Stage2.json'])

    def test_without_rules_everything_is_in_the_first_download(self):
        tree = Tree({'A/B.json': {'x': 'A/C'}, 'A/C.png': 'png'})
        self.assertEqual(tree.split([]), (['A/B.json', 'A/C.png'], []))

    def test_a_damaged_json_file_stops_the_build(self):
        tree = Tree({'A/B.json': '{"x": '})
        with self.assertRaises(SystemExit):
            tree.split([])


class Forms(unittest.TestCase):
    def test_minified_json_holds_the_same_values(self):
        value = {'name': 'Skin', 'position': [0.1, -2.205, 1e-7, 3.0], 'text': 'あいう', 'n': 12345678901234}
        tree = Tree({'A.json': value})
        target = os.path.join(tree.root, 'out', 'A.json')
        pack.convert(os.path.join(tree.root, 'A.json'), target)
        with open(target, encoding='utf-8') as text:
            written = text.read()
        self.assertEqual(json.loads(written), value)
        self.assertNotIn('\n', written)
        self.assertNotIn(', ', written)

    def test_sounds_are_named_ogg_and_the_rest_keep_their_names(self):
        self.assertEqual(pack.output_name('Sound/coin.wav'), 'Sound/coin.ogg')
        self.assertEqual(pack.output_name('Icon/Coin.png'), 'Icon/Coin.png')


if __name__ == '__main__':
    unittest.main()
