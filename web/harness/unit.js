// The unit programs of the browser build under node: the numbers, engine and
// game programs compiled by emscripten, run on the machine's files (NODERAWFS).
// Tests that need what a page has no way to give are left out by name, each
// with its reason; tests that run but differ from the native build are run
// apart and reported as known differences (their failure is printed, and so
// is their passing once the difference is gone).
'use strict';
const path = require('path');
const { spawnSync } = require('child_process');

const root = path.resolve(__dirname, '../..');
const build = path.resolve(root, process.env.TB_WEB_BUILD || 'build-web');
const assets = path.resolve(root, process.env.TB_NATIVE_BUILD || 'build', 'assets');

const excluded = {
  // No threads: the page's host runs on the engine's scheduler instead.
  'EngineTest.RunOnMainThreadQueuesFromOtherThreadsForTheNextFrame': 'posts from a second std::thread',
  'DesktopHostTest.*': 'the desktop host answers from its own thread (the page runs it threadless)',
  'NativeEntryPoints.*': 'host callbacks fired from a second std::thread',
  'VideoAds.*': 'the fake host fires its callbacks from a second std::thread',
  // No fork: the browser's harness kills the browser instead of a child process.
  'ScriptDriverTest.*': 'the script driver forks a child per life',
  'EngineTest.SettingsSurviveAKillBetweenTwoWrites': 'forks a child and kills it',
  'StoreTest.AKillLosesNoCommitThatReturnedAndSplitsNoBatch': 'forks a child and kills it',
  'DataFolderLockTest.KilledHolderFreesTheFolder': 'forks a child and kills it',
  // No named pipes in emscripten's file system.
  'FileKindsTest.OnlyRegularFilesAreReadAndNothingBlocks': 'makes a named pipe (mkfifo)',
  'FileKindsTest.OutputReplacesFilesFollowsLinksAndWritesThroughPipes': 'makes a named pipe (mkfifo)',
  // gtest's stderr capture redirects descriptor 2; under node the program's
  // stderr is node's console and nothing reaches the capture.
  'EngineTest.DamagedSettingsFileIsKeptAsideAndTheStoreStartsEmpty': 'reads its stderr through gtest\'s capture',
  'EngineTest.SpriteSizeComesFromTheImageAndAMissingImageGivesAnEmptySprite': 'reads its stderr through gtest\'s capture',
  'SkeletonNodeTest.AdditiveSlotsAreDrawnAddingAndUnsupportedPartsAreReportedOnceAndSkipped': 'reads its stderr through gtest\'s capture',
  'SkeletonTest.MissingFilesAndAnimationsAreReportedAndTheNodeKeepsRunning': 'reads its stderr through gtest\'s capture',
  'StoreTest.ADamagedJournalRecordLosesOnlyItself': 'reads its stderr through gtest\'s capture',
  'StoreTest.ADamagedSnapshotKeepsEveryValueThatStillReads': 'reads its stderr through gtest\'s capture',
  'StoreTest.ADamagedSnapshotStillTakesTheChangesMadeSince': 'reads its stderr through gtest\'s capture',
  'StoreTest.AFailedWriteIsReportedOnceAndRetriedWhole': 'reads its stderr through gtest\'s capture',
  'StoreTest.JournalRecordsTheSnapshotDoesNotHoldAreAppliedAndSaid': 'reads its stderr through gtest\'s capture',
};

const knownDifferences = {
  'StoredValues.TheLocalOffsetPast2038IsRightWhereTimeTHas32Bits':
    'the local time zone is the JavaScript engine\'s: a TZ the program sets does not reach it',
};

function run(program, filter) {
  const r = spawnSync('node', ['--no-experimental-fetch', program, '--gtest_color=no', `--gtest_filter=${filter}`], {
    cwd: build, encoding: 'utf8', maxBuffer: 1 << 28, timeout: 600000,
    env: { ...process.env, TB_ASSETS: assets },
  });
  const out = (r.stdout || '') + (r.stderr || '');
  const passed = (/\[  PASSED  \] (\d+) test/.exec(out) || [0, 0])[1];
  const failed = [...out.matchAll(/^\[  FAILED  \] ([\w./]+) \(/gm)].map((m) => m[1]);
  return { status: r.status, out, passed: Number(passed), failed };
}

let total = 0, failures = 0;
const skipped = Object.keys(excluded).join(':');
const known = Object.keys(knownDifferences).join(':');
for (const name of ['numbers', 'engine', 'game']) {
  const program = path.join(build, `unit_${name}.js`);
  const r = run(program, `-${skipped}:${known}`);
  total += r.passed;
  if (r.status !== 0 || r.failed.length) {
    failures++;
    console.log(r.out);
    console.log(`unit_${name}: FAILED (${r.failed.join(', ') || 'exit status ' + r.status})`);
  } else {
    console.log(`unit_${name}: ${r.passed} tests passed under node`);
  }
  const k = run(program, known);
  for (const [test, why] of Object.entries(knownDifferences)) {
    if (!new RegExp(`^\\[ RUN      \\] ${test.replace('.', '\\.')}$`, 'm').test(k.out)) continue;
    if (k.failed.includes(test)) console.log(`unit known difference: ${test} fails in the browser build: ${why}`);
    else console.log(`unit known difference gone: ${test} now passes in the browser build`);
  }
}
console.log('unit: left out (no threads, no fork, no named pipes, no stderr capture):');
for (const [test, why] of Object.entries(excluded)) console.log(`  ${test}: ${why}`);
console.log(`${total} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
