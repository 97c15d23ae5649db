# What each command of scripts/run builds: the ready folder of the program it starts and the
# demo peers it starts beside it, and nothing more, so that a first run shows its program as
# early as the build allows. The demo peers are test fakes, made where the tests are (x86_64).
if(WV_TESTS)
  add_custom_target(run_wardvue)
  add_dependencies(run_wardvue wardvue_program_folder DemoCamera)
  add_custom_target(run_qivplayer)
  add_dependencies(run_qivplayer qivplayer_program_folder DemoRecording)
  add_custom_target(run_reelnest)
  add_dependencies(run_reelnest reelnest_program_folder replaydock_host DemoNvrAnswer DemoRecording)
endif()
