object YesNoDialog: TMainForm
  Left = 0
  Top = 0
  Caption = 'YesNoDialog'
  ClientHeight = 200
  ClientWidth = 400
  object imgIcon: TZulImageD
    Left = 20
    Top = 20
    Width = 32
    Height = 32
    Image = 'YesNoIcon.png'
  end
  object FormData: TZulDxFormDataD
    UID = 50501
    GameState = 'stYesNoDialog'
    Layer = 180
    ZulAnchors = aaCenterCenter
    BackImage = 'YesNoBack.png'
  end
end
