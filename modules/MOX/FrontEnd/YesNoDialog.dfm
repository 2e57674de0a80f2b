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
  object lbQuestion: TZulLabelD
    Left = 70
    Top = 30
    Width = 300
    Height = 60
    FontID = '2'
    FontColor = '240|230|200|255'
    MultiLines = True
    Caption = '$strDialogTitleQuitGame'
  end
  object BtnOk: TZulButtonD
    Left = 60
    Top = 140
    FontID = '2'
    FontColor = '240|230|200|255'
    Caption = '$strBtnYesCaption'
    DefaultImage = 'BtnDialogOk.png'
    OverImage = 'BtnDialogOkOver.png'
    DownImage = 'BtnDialogOkDown.png'
  end
  object BtnCancel: TZulButtonD
    Left = 220
    Top = 140
    FontID = '2'
    FontColor = '240|230|200|255'
    Caption = '$strBtnNoCaption'
    DefaultImage = 'BtnDialogCancel.png'
    OverImage = 'BtnDialogCancelOver.png'
    DownImage = 'BtnDialogCancelDown.png'
    ModalResult = 2
  end
  object FormData: TZulDxFormDataD
    UID = 50501
    GameState = 'stYesNoDialog'
    Layer = 180
    ZulAnchors = aaCenterCenter
    BackImage = 'YesNoBack.png'
  end
end
